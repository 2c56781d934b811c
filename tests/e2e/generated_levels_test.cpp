// The generated levels played in the battle scene: the enemies the level draws come to places
// of their own, so the player sees each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/battle_fixture.h"
#include "combat/fighters/character_base.h"
#include "combat/fighters/enemy_archer.h"
#include "support/ceasefire.h"

using namespace engine;
using namespace TheEnumManager;
using POP_UP = TheUiManager::POP_UP;

namespace {

class GeneratedLevelsTest : public BattleTest {
 protected:
  // Opens the level and waits until the field holds eight enemies (or the level's all), keeping
  // them from fighting, so the player stands through the wait.
  void OpenAndFill(int level, GAME_MODE mode) {
    OpenBattle(level, mode);
    Ceasefire::Call();
    if (Showing(POP_UP::tutorial)) TheUiManager::Instance()->HidePopup(POP_UP::tutorial);
    Seconds(2.0f + 4.0f * 7 + 0.5f);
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

// Wherever a raised enemy stands or walks, it is seen whole with its health bar, inside the
// picture and below the HUD's top bar, and clear of the player: a patrolling archer on every
// point of its path.
TEST_F(GeneratedLevelsTest, EnemiesAndTheirPatrolsStayInViewBelowTheHudAndClearOfThePlayer) {
  const float hudBottom = 5.0f, halfWidth = 12.45f;
  const Vec2 stand{-6.57f, -3.66f};
  int points = 0;
  for (int level : {11, 14, 23, 36, 44, 55}) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenAndFill(level, GAME_MODE::campain);
    for (auto& ref : TheLevel::Instance()->LIST_ENEMY) {
      CharacterBase* e = ref.get();
      if (!e || !e->gameObject().activeInHierarchy() ||
          e->Kind() == KIND_OF_CHARACTER::enemy_soldier)
        continue;
      std::vector<Vec2> at{e->CURRENT_POS()};
      if (auto* archer = dynamic_cast<EnemyArcher*>(e);
          archer && archer->eArcherMoveStyle != EnemyArcher::ARCHER_MOVE_STYLE::no_move)
        at.insert(at.end(), archer->LIST_PATH.begin(), archer->LIST_PATH.end());
      const float k = e->transform().localScale().x;
      const float bar = e->m_TranHP->parent()->localPosition().y * k;
      for (Vec2 p : at) {
        ++points;
        EXPECT_LT(p.y + bar + 0.06f * k, hudBottom) << p.x << ", " << p.y;
        EXPECT_GT(p.x - 1.25f * k, -halfWidth) << p.x << ", " << p.y;
        EXPECT_LT(p.x + 1.25f * k, halfWidth) << p.x << ", " << p.y;
        EXPECT_GT(Vec2::Distance(p, stand), 3.0f) << p.x << ", " << p.y;
      }
    }
  }
  EXPECT_GT(points, 40);
}

}  // namespace
