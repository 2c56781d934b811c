// A level and mode given for one run (--level, --mode) are played but never saved.
#include <gtest/gtest.h>

#include "fixture.h"

using GAME_MODE = TheEnumManager::GAME_MODE;

namespace {

class RunOverrideTest : public ProgressionTest {};

TEST_F(RunOverrideTest, TheRunPlaysTheGivenLevelAndModeWhileSavesKeepTheProfilesOwn) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER.iCampaint_CurrentLevel = 4;
  data->THE_DATA_PLAYER.iNightmare_CurrentLevel = 2;
  data->THE_DATA_PLAYER.iCoin = 300;
  data->OverrideForRun(9, GAME_MODE::nightmare);
  EXPECT_EQ(data->THE_DATA_PLAYER.eGAME_MODE, GAME_MODE::nightmare);
  EXPECT_EQ(data->THE_DATA_PLAYER.CURRENT_LEVEL(), 9);

  // A victory of the run advances the live level and pays coins; the save keeps the coins.
  data->THE_DATA_PLAYER.CURRENT_LEVEL(10);
  data->THE_DATA_PLAYER.iCoin = 450;
  ASSERT_TRUE(data->SaveDataPlayer());
  std::optional<ThePlayerData> saved = data->DeserialzerPlayerData();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->eGAME_MODE, GAME_MODE::campain);
  EXPECT_EQ(saved->iCampaint_CurrentLevel, 4);
  EXPECT_EQ(saved->iNightmare_CurrentLevel, 2);
  EXPECT_EQ(saved->iCoin, 450);
  EXPECT_EQ(data->THE_DATA_PLAYER.CURRENT_LEVEL(), 10);
}

TEST_F(RunOverrideTest, ALevelAloneKeepsTheModeAndAResetEndsTheOverride) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER.iCampaint_CurrentLevel = 3;
  data->OverrideForRun(12, std::nullopt);
  EXPECT_EQ(data->THE_DATA_PLAYER.eGAME_MODE, GAME_MODE::campain);
  EXPECT_EQ(data->THE_DATA_PLAYER.CURRENT_LEVEL(), 12);
  ASSERT_TRUE(data->SaveDataPlayer());
  EXPECT_EQ(data->DeserialzerPlayerData()->iCampaint_CurrentLevel, 3);

  // After a reset the new profile's own progress is saved as it is.
  data->Init();
  data->THE_DATA_PLAYER.iCampaint_CurrentLevel = 6;
  ASSERT_TRUE(data->SaveDataPlayer());
  EXPECT_EQ(data->DeserialzerPlayerData()->iCampaint_CurrentLevel, 6);
}

TEST_F(RunOverrideTest, NothingGivenChangesNothing) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER.iCampaint_CurrentLevel = 5;
  data->OverrideForRun(std::nullopt, std::nullopt);
  data->THE_DATA_PLAYER.iCampaint_CurrentLevel = 7;
  ASSERT_TRUE(data->SaveDataPlayer());
  EXPECT_EQ(data->DeserialzerPlayerData()->iCampaint_CurrentLevel, 7);
}

}  // namespace
