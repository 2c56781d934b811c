// Reading the designed levels: what each entry holds, and a levels file with mistakes in it
// keeps what is right and names what is not, without stopping the game.
#include "content/levels/level_design.h"

#include <gtest/gtest.h>

using content::levels::LevelDesign;
using content::levels::ParseLevelDesigns;
using namespace TheEnumManager;

namespace {

// The archer sets each optional key and the soldier none, so the test sees both a filled and an
// unset value for every choice.
TEST(LevelDesignTest, AnEntryCarriesTheDesignersChoicesAndLeavesTheRestUnset) {
  std::vector<std::string> problems;
  // Level 3 is written before level 1, so the order checked below cannot simply be the order of
  // the text.
  std::vector<LevelDesign> levels = ParseLevelDesigns(R"({"levels": [
    {"level": 3, "lesson": "height", "enemies": [
      {"template": "Characters/enemy_archer_2", "x": 1.5, "y": -0.25, "weapon": "weapon_3",
       "hat": "none", "shield": "shield_2", "super": true},
      {"template": "Characters/enemy_soldier"}]},
    {"level": 1, "enemies": [{"template": "Characters/enemy_magic", "x": 4, "y": 2}]}]})",
                                                      &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].iLevel, 1);  // in level order
  EXPECT_EQ(levels[1].iLevel, 3);
  EXPECT_EQ(levels[1].strLesson, "height");
  ASSERT_EQ(levels[1].enemies.size(), 2u);
  const auto& archer = levels[1].enemies[0];
  EXPECT_EQ(archer.strTemplate, "Characters/enemy_archer_2");
  // The position is dereferenced next, so an unset one has to end the test here.
  ASSERT_TRUE(archer.vStartingPos.has_value());
  EXPECT_FLOAT_EQ(archer.vStartingPos->x, 1.5f);
  EXPECT_FLOAT_EQ(archer.vStartingPos->y, -0.25f);
  // An unset optional never equals a plain value, so this one comparison checks both that the
  // weapon was read and which one it is.
  EXPECT_EQ(archer.eWeapon, WEAPON::weapon_3);
  EXPECT_EQ(archer.eHat, HAT::none);  // bare-headed by choice, not by chance
  EXPECT_EQ(archer.eShield, SHIELD::shield_2);
  // Compared with true on purpose: an optional holding false would still pass a bare truth test.
  EXPECT_EQ(archer.bSuperEnemy, true);
  const auto& soldier = levels[1].enemies[1];
  // Each operand is true when the optional holds anything, so even a stored false or HAT::none
  // would fail here.
  EXPECT_FALSE(soldier.vStartingPos || soldier.eWeapon || soldier.eHat || soldier.eShield ||
               soldier.bSuperEnemy);
}

// A bad field costs the whole enemy, not just that field: of "a" with the hat "crown" and plain
// "b", one enemy remains.
TEST(LevelDesignTest, MistakesAreLeftOutAndNamedTheRestStays) {
  struct Case {
    const char* what;
    const char* json;
    // Runs parallel to the enemy counts: entry i of both lists describes the same level, so a new
    // case needs them equally long.
    std::vector<int> levels;   // the levels that stay
    // The count can also tell which entry won: level 4 is given twice, with one enemy and then
    // with two, so 1 means the first stays.
    std::vector<int> enemies;  // and their enemy counts
  } cases[] = {
      {"not json", "{\"levels\": [", {}, {}},
      {"no list", R"({"level": 1})", {}, {}},
      {"level below 1",
       R"({"levels": [{"level": 0, "enemies": [{"template": "a"}]},
                                      {"level": 2, "enemies": [{"template": "a"}]}]})",
       {2},
       {1}},
      {"level not a number",
       R"({"levels": [{"level": "1", "enemies": [{"template": "a"}]}]})",
       {},
       {}},
      {"twice",
       R"({"levels": [{"level": 4, "enemies": [{"template": "a"}]},
                              {"level": 4, "enemies": [{"template": "b"}, {"template": "c"}]}]})",
       {4},
       {1}},
      {"unknown hat",
       R"({"levels": [{"level": 1, "enemies": [{"template": "a", "hat": "crown"},
                                                            {"template": "b"}]}]})",
       {1},
       {1}},
      {"unknown shield and weapon",
       R"({"levels": [{"level": 1, "enemies": [{"template": "a", "shield": 3},
                                               {"template": "b", "weapon": "sling"},
                                               {"template": "c"}]}]})",
       {1},
       {1}},
      {"half a place",
       R"({"levels": [{"level": 1, "enemies": [{"template": "a", "x": 1},
                                                             {"template": "b", "x": 1, "y": "2"},
                                                             {"template": "c"}]}]})",
       {1},
       {1}},
      {"no template",
       R"({"levels": [{"level": 1, "enemies": [{"x": 1, "y": 1}, {"template": ""},
                                                             {"template": "c"}]}]})",
       {1},
       {1}},
      {"super not a flag",
       R"({"levels": [{"level": 1, "enemies": [{"template": "a", "super": 1},
                                                                 {"template": "c"}]}]})",
       {1},
       {1}},
      // A level no enemy of which can be read would never be won: the generated one stands in.
      {"no enemy left",
       R"({"levels": [{"level": 1, "enemies": [{"template": "a", "hat": "x"}]},
                                      {"level": 2, "enemies": []}, {"level": 3}]})",
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so a message left by an earlier one cannot satisfy the last check.
    std::vector<std::string> problems;
    std::vector<LevelDesign> levels = ParseLevelDesigns(c.json, &problems);
    // Guards the indexing below; a mismatch ends the whole test, so later cases do not run.
    ASSERT_EQ(levels.size(), c.levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].iLevel, c.levels[i]);
      EXPECT_EQ(levels[i].enemies.size(), size_t(c.enemies[i]));
    }
    // One message is enough, whatever its wording, even where a case holds two mistakes.
    EXPECT_FALSE(problems.empty());
  }
}

// What would crash the battle refuses the whole file, which stops the start: an enemy that is
// a level builds that level inside itself without end, and a place beyond the field's bounds
// (1e300 becomes infinity in a float) breaks the physics.
TEST(LevelDesignTest, AnEnemyThatIsALevelOrAPlaceBeyondTheBoundsRefusesTheFile) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"levels": [{"level": 1, "enemies": [{"template": "Levels/Level_1"}]}]})",
       "level 1, enemy 1 (Levels/Level_1): \"template\" names a level"},
      {R"({"levels": [{"level": 3, "enemies": [{"template": "a"}, {"template": "Levels/Level_4"}]},
                      {"level": 4, "enemies": [{"template": "Levels/Level_3"}]}]})",
       "level 3, enemy 2 (Levels/Level_4): \"template\" names a level"},
      {R"({"levels": [{"level": 2, "enemies": [{"template": "Levels/Level_Defaul"}]}]})",
       "level 2, enemy 1 (Levels/Level_Defaul): \"template\" names a level"},
      {R"({"levels": [{"level": 5, "enemies": [{"template": "a", "x": 1e300, "y": 0}]}]})",
       "level 5, enemy 1 (a): \"x\" must be a number from -100 to 100, not 1e+300"},
      {R"({"levels": [{"level": 5, "enemies": [{"template": "a", "x": 0, "y": -1e39}]}]})",
       "level 5, enemy 1 (a): \"y\" must be a number from -100 to 100, not -1e+39"},
      {R"({"levels": [{"level": 5, "enemies": [{"template": "a", "x": 100.5, "y": 1}]}]})",
       "\"x\" must be a number from -100 to 100, not 100.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> problems;
    std::string refused;
    EXPECT_TRUE(ParseLevelDesigns(c.json, &problems, &refused).empty());
    EXPECT_NE(refused.find(c.says), std::string::npos) << refused;
    EXPECT_EQ(refused.find('\n'), std::string::npos);
  }
  // The edges of the bounds are fine, and so is a body whose name only mentions levels.
  std::string refused;
  std::vector<LevelDesign> fine = ParseLevelDesigns(
      R"({"levels": [{"level": 1, "enemies": [{"template": "a", "x": -100, "y": 100},
                                             {"template": "Characters/Levels/archer"}]}]})",
      nullptr, &refused);
  EXPECT_EQ(refused, "");
  ASSERT_EQ(fine.size(), 1u);
  EXPECT_EQ(fine[0].enemies.size(), 2u);
}

}  // namespace
