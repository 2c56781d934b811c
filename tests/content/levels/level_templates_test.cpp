// The level templates as the battle loads them: the generated level with its empty list, and
// every designed level with its enemies as inactive children, listed in order of arrival and
// carrying what the designer chose for them. Stand-in bodies take the fighters' template
// names, so the levels are checked whatever the fighters look like.
#include "content/levels/levels.h"

#include "battle/the_level.h"
#include "combat/fighters/character_base.h"
#include "combat/fighters/designed_enemy.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "support/fresh_state.h"

using namespace engine;
using content::levels::LevelDesign;

namespace {

class StandInFighter : public CharacterBase {};

// The fighters' bodies the levels name, and those the tests below name.
std::vector<std::string> Bodies() {
  std::vector<std::string> out{"Characters/enemy_archer_2", "Characters/enemy_soldier"};
  for (const LevelDesign& d : content::levels::LoadLevelDesigns())
    for (const auto& e : d.enemies) out.push_back(e.strTemplate);
  return out;
}

class LevelTemplatesTest : public FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    for (const std::string& path : Bodies())
      world().RegisterTemplate(path, [](GameObject& root) {
        root.AddComponent<StandInFighter>();
        AddPart(root);
      });
    // Built under a switched-off holder, a level is seen as stored, before it comes alive.
    holder_ = world().CreateObject("holder");
    holder_->SetActive(false);
  }
  // A fighter's body has parts of its own; the level must count only the fighters.
  static void AddPart(GameObject& root) { World::Get().CreateObject("torso", &root.transform()); }
  TheLevel* Load(const std::string& path) {
    const Template* t = LoadTemplate(path);
    if (!t) return nullptr;
    GameObject* level = world().Instantiate(*t, &holder_->transform());
    return level->GetComponent<TheLevel>();
  }
  GameObject* holder_ = nullptr;
};

TEST_F(LevelTemplatesTest, TheGeneratedLevelStartsWithAnEmptyList) {
  content::RegisterLevels();
  TheLevel* level = Load("Levels/Level_Defaul");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isDefaul);
  EXPECT_TRUE(level->LIST_ENEMY.empty());
  EXPECT_EQ(level->gameObject().transform().childCount(), 0u);
}

TEST_F(LevelTemplatesTest, CampaignLevelsOneToTenAreDesignedAndTheNextIsGenerated) {
  content::RegisterLevels();
  for (int n = 1; n <= 10; ++n) EXPECT_NE(LoadTemplate(content::LevelPath(n)), nullptr) << n;
  // No template of its own: the battle falls back to the generated level.
  EXPECT_EQ(LoadTemplate("Levels/Level_0"), nullptr);
  EXPECT_EQ(LoadTemplate(content::LevelPath(11)), nullptr);
}

TEST_F(LevelTemplatesTest, EachDesignedLevelListsItsEnemiesAsInactiveChildrenInOrder) {
  std::vector<std::string> problems;
  std::vector<LevelDesign> designs = content::levels::LoadLevelDesigns(&problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_GE(designs.size(), 10u);
  content::RegisterLevels(designs);
  for (const LevelDesign& d : designs) {
    SCOPED_TRACE(d.iLevel);
    TheLevel* level = Load(content::LevelPath(d.iLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->isDefaul);
    const Transform& root = level->gameObject().transform();
    ASSERT_EQ(level->LIST_ENEMY.size(), d.enemies.size());
    // The level counts its children as its enemies.
    ASSERT_EQ(root.childCount(), d.enemies.size());
    for (size_t i = 0; i < d.enemies.size(); ++i) {
      SCOPED_TRACE(i);
      CharacterBase* enemy = level->LIST_ENEMY[i].get();
      ASSERT_NE(enemy, nullptr);
      GameObject& body = enemy->gameObject();
      EXPECT_EQ(&body.transform(), root.GetChild(i));
      EXPECT_FALSE(body.activeSelf());
      const std::string& path = d.enemies[i].strTemplate;
      EXPECT_EQ(body.name(), path.substr(path.rfind('/') + 1));
      auto* plan = body.GetComponent<DesignedEnemy>();
      ASSERT_NE(plan, nullptr);
      EXPECT_EQ(plan->eWeapon, d.enemies[i].eWeapon);
      EXPECT_EQ(plan->eHat, d.enemies[i].eHat);
      EXPECT_EQ(plan->eShield, d.enemies[i].eShield);
      EXPECT_EQ(plan->bSuperEnemy, d.enemies[i].bSuperEnemy);
      ASSERT_EQ(plan->vStartingPos.has_value(), d.enemies[i].vStartingPos.has_value());
      if (plan->vStartingPos) {
        EXPECT_EQ(plan->vStartingPos->x, d.enemies[i].vStartingPos->x);
        EXPECT_EQ(plan->vStartingPos->y, d.enemies[i].vStartingPos->y);
        // Stored where it will stand.
        EXPECT_NEAR(body.transform().localPosition().x, plan->vStartingPos->x, 1e-5f);
        EXPECT_NEAR(body.transform().localPosition().y, plan->vStartingPos->y, 1e-5f);
      }
    }
    Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(LevelTemplatesTest, AnEnemyWithoutABodyIsLeftOutAndTheRestStillCome) {
  world().RegisterTemplate("Characters/scarecrow", [](GameObject&) {});  // no fighter on it
  LevelDesign d;
  d.iLevel = 42;
  d.enemies = {{"Characters/enemy_archer_2", Vec2{1, 1}, {}, {}, {}, {}},
               {"Characters/nobody", Vec2{2, 2}, {}, {}, {}, {}},
               {"Characters/scarecrow", Vec2{3, 3}, {}, {}, {}, {}},
               {"Characters/enemy_soldier", {}, {}, {}, {}, {}}};
  content::RegisterLevels({d});
  Log::Capture log;
  TheLevel* level = Load(content::LevelPath(42));
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->LIST_ENEMY.size(), 2u);
  EXPECT_EQ(level->LIST_ENEMY[0]->gameObject().name(), "enemy_archer_2");
  EXPECT_EQ(level->LIST_ENEMY[1]->gameObject().name(), "enemy_soldier");
  EXPECT_EQ(level->gameObject().transform().childCount(), 2u);
  EXPECT_TRUE(log.ContainsSubstring("Characters/nobody"));
  EXPECT_TRUE(log.ContainsSubstring("Characters/scarecrow"));
  // A soldier has no place of its own: it waits out of view until it walks in.
  EXPECT_GT(level->LIST_ENEMY[1]->gameObject().transform().position().x, 100.0f);
  Frames(1);
  EXPECT_EQ(world().FindIncludingInactive("scarecrow"), nullptr);
}

TEST_F(LevelTemplatesTest, AnEnemyThatIsALevelIsLeftOutRatherThanBuiltWithoutEnd) {
  LevelDesign self, other;
  self.iLevel = 42;
  self.enemies = {{"Levels/Level_42", Vec2{1, 1}, {}, {}, {}, {}},
                  {"Levels/Level_43", Vec2{1, 1}, {}, {}, {}, {}},
                  {"Characters/enemy_archer_2", Vec2{2, 2}, {}, {}, {}, {}}};
  other.iLevel = 43;
  other.enemies = {{"Levels/Level_42", Vec2{1, 1}, {}, {}, {}, {}}};
  content::RegisterLevels({self, other});
  Log::Capture log;
  TheLevel* level = Load(content::LevelPath(42));
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->LIST_ENEMY.size(), 1u);
  EXPECT_EQ(level->LIST_ENEMY[0]->gameObject().name(), "enemy_archer_2");
  EXPECT_TRUE(log.ContainsSubstring("Levels/Level_42"));
  EXPECT_TRUE(log.ContainsSubstring("Levels/Level_43"));
}

TEST_F(LevelTemplatesTest, ADesignedLevelNoneOfWhoseEnemiesCanComeIsGenerated) {
  // Never won with no enemy to kill: the generated level takes its place.
  LevelDesign d;
  d.iLevel = 7;
  d.enemies = {{"Characters/nobody", Vec2{2, 2}, {}, {}, {}, {}}};
  content::RegisterLevels({d});
  TheLevel* level = Load(content::LevelPath(7));
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isDefaul);
  EXPECT_TRUE(level->LIST_ENEMY.empty());
  EXPECT_EQ(level->gameObject().transform().childCount(), 0u);
}

TEST_F(LevelTemplatesTest, WithoutALevelsFileEveryLevelIsGenerated) {
  TempFolder empty("no-levels");
  engine::Content::folder(empty.path());
  std::vector<std::string> problems;
  EXPECT_TRUE(content::levels::LoadLevelDesigns(&problems).empty());
  EXPECT_EQ(problems.size(), 1u);
  content::RegisterLevels();
  EXPECT_NE(LoadTemplate("Levels/Level_Defaul"), nullptr);
  EXPECT_EQ(LoadTemplate(content::LevelPath(1)), nullptr);
}

}  // namespace
