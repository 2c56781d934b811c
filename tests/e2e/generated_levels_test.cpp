// The generated levels played in the battle scene: the enemies the level draws come to places
// of their own, so the player sees each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/battle_fixture.h"
#include "combat/fighters/character_base.h"

using namespace engine;
using namespace TheEnumManager;
using POP_UP = TheUiManager::POP_UP;

namespace {

class GeneratedLevelsTest : public BattleTest {
 protected:
  // Opens the level and waits until the field holds eight enemies (or the level's all), keeping
  // them from shooting, so the player stands through the wait.
  void OpenAndFill(int level, GAME_MODE mode) {
    OpenBattle(level, mode);
    if (Showing(POP_UP::tutorial)) TheUiManager::Instance()->HidePopup(POP_UP::tutorial);
    for (float t = 0; t < 2.0f + 4.0f * 7 + 0.5f; t += 0.5f) {
      Seconds(0.5f);
      for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
        if (CharacterBase* e = ref.get(); e && e->gameObject().activeSelf())
          e->CancelInvoke("Attack");
    }
  }
};

TEST_F(GeneratedLevelsTest, EnemiesOnRaisedGroundStandClearOfEachOther) {
  struct Case {
    int level;
    GAME_MODE mode;
  };
  int checked = 0;
  for (Case c :
       {Case{11, GAME_MODE::campain}, Case{14, GAME_MODE::campain}, Case{17, GAME_MODE::campain},
        Case{23, GAME_MODE::campain}, Case{36, GAME_MODE::campain}, Case{3, GAME_MODE::nightmare},
        Case{14, GAME_MODE::nightmare}, Case{100, GAME_MODE::campain}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " " + std::string(ToString(c.mode)));
    OpenAndFill(c.level, c.mode);
    std::vector<CharacterBase*> raised;
    for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
      if (CharacterBase* e = ref.get();
          e && e->gameObject().activeInHierarchy() && e->Kind() != KIND_OF_CHARACTER::enemy_soldier)
        raised.push_back(e);
    for (size_t i = 0; i < raised.size(); ++i)
      for (size_t j = i + 1; j < raised.size(); ++j) {
        Vec2 a = raised[i]->CURRENT_POS(), b = raised[j]->CURRENT_POS();
        // One in the other: a fighter is about 1 wide and 2 tall. (Their raised grounds, 2.24
        // wide, may touch where the kind's area is crowded, as three archers of one patrol
        // line are.)
        bool inside = std::abs(a.x - b.x) < 1.0f && std::abs(a.y - b.y) < 1.2f;
        EXPECT_FALSE(inside) << "(" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y << ")";
        ++checked;
      }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
