// The screens' names and numbers: lists are indexed by a member's value and scenes are loaded
// by a member's name, so both are fixed.
#include <gtest/gtest.h>

#include <string>

#include "ads/sdk_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using engine::MemberName;

// Checks a sample of enum members against a table of literal numbers and spellings, then checks
// the sizes of three of the enums. The table catches a sampled member that was moved or renamed,
// and the totals catch members added after the last sampled one, which shift nothing in the table.
TEST(ScreensNamesTest, MembersHaveTheirFixedValuesAndNames) {
  using POP_UP = TheUiManager::POP_UP;
  using SCENE = TheUiManager::SCENE;
  using SOUND = TheSoundManager::SOUND;
  struct Case {
    int value, expected;
    std::string_view name, expectedName;
  };
  // The numbers are written out by hand, so reordering an enum cannot change both sides. The blood
  // sounds run downwards: sfx_body_blood_8 is 30 and sfx_body_blood_1 is 37.
  const Case cases[] = {
      {static_cast<int>(POP_UP::setting), 0, MemberName(POP_UP::setting), "setting"},
      {static_cast<int>(POP_UP::victory), 5, MemberName(POP_UP::victory), "victory"},
      {static_cast<int>(POP_UP::loading), 9, MemberName(POP_UP::loading), "loading"},
      {static_cast<int>(POP_UP::tutorial), 12, MemberName(POP_UP::tutorial), "tutorial"},
      {static_cast<int>(SCENE::Menu), 0, MemberName(SCENE::Menu), "Menu"},
      {static_cast<int>(SCENE::Gameplay), 1, MemberName(SCENE::Gameplay), "Gameplay"},
      {static_cast<int>(SOUND::ui_click_next), 0, MemberName(SOUND::ui_click_next),
       "ui_click_next"},
      {static_cast<int>(SOUND::ui_start_battle), 11, MemberName(SOUND::ui_start_battle),
       "ui_start_battle"},
      {static_cast<int>(SOUND::sfx_throw_arrow), 17, MemberName(SOUND::sfx_throw_arrow),
       "sfx_throw_arrow"},
      {static_cast<int>(SOUND::sfx_body_blood_8), 30, MemberName(SOUND::sfx_body_blood_8),
       "sfx_body_blood_8"},
      {static_cast<int>(SOUND::sfx_body_blood_1), 37, MemberName(SOUND::sfx_body_blood_1),
       "sfx_body_blood_1"},
      {static_cast<int>(SOUND::sfx_drop_shield), 41, MemberName(SOUND::sfx_drop_shield),
       "sfx_drop_shield"},
      {static_cast<int>(AdType::Null), 0, MemberName(AdType::Null), "Null"},
      {static_cast<int>(AdType::ShowNativeBanner), 3, MemberName(AdType::ShowNativeBanner),
       "ShowNativeBanner"},
      {static_cast<int>(AdType::ShowSplashAd), 9, MemberName(AdType::ShowSplashAd), "ShowSplashAd"},
  };
  for (const Case& c : cases) {
    // Two bare integers would not say which row failed, so the expected name is added. EXPECT lets
    // the remaining rows run after a mismatch.
    EXPECT_EQ(c.value, c.expected) << c.expectedName;
    EXPECT_EQ(c.name, c.expectedName);
  }
  // With values counted from 0, tutorial at 12 is the last of 13; a popup appended after it fails
  // only here.
  EXPECT_EQ(engine::MemberCount<POP_UP>(), 13);
  EXPECT_EQ(engine::MemberCount<SOUND>(), 42);
  EXPECT_EQ(engine::MemberCount<AdType>(), 10);
}
