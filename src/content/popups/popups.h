#pragma once
// The popup canvas of a scene with its TheUiManager: the popups the scene holds (all but the
// shop are made here), each switched off until shown, listed by their popup values, and the
// stage where hidden popups fade away. Popups a scene does not have stay empty in the list.
#include <span>

#include "engine/core/object.h"
#include "screens/the_ui_manager.h"

namespace content::popups {

// The battle's popups and the menu's, as templates the scenes place.
inline constexpr const char* kGameplayPopups = "Popups/Gameplay";
inline constexpr const char* kMenuPopups = "Popups/Menu";

// Builds the canvas under root (a fresh object, live or still being built) with the listed
// popups (with none listed, every popup made here) and answers its manager. Popup and button
// object names are those the game and its scripts click:
//   popups  Setting, Pause, Note, AboutUs, Win, Gameover, Rate, VideoReward, Loading, Reward,
//           CheckIn, Tutorial
//   Win       VictoryNextButton, VictoryDoubleButton, VictoryMenuButton
//   Gameover  GameoverContinueButton, GameoverReplayButton, GameoverMenuButton
//   Pause     PauseResumeButton, PauseReplayButton, PauseSettingsButton, PauseTutorialButton,
//             PauseMenuButton
//   Setting   SettingMusicButton, SettingSoundButton, SettingReportButton, SettingLikeButton,
//             SettingMoreButton, SettingFacebookButton, SettingAboutButton, SettingMenuButton,
//             SettingBackButton
//   Note      NoteOkButton, NoteBackButton
//   Tutorial  TutorialCloseButton
//   VideoReward  VideoRewardGift1Button .. VideoRewardGift4Button (each with its mark "Note"),
//             VideoRewardCloseButton
//   Rate      RateYesButton, RateNoButton
//   AboutUs   AboutLikeButton, AboutMoreButton, AboutBackButton
//   CheckIn   CheckInCloseButton        Reward   RewardOkButton
TheUiManager* BuildPopupCanvas(engine::GameObject& root,
                               std::span<const TheUiManager::POP_UP> popups = {});

void RegisterPopups();

}  // namespace content::popups
