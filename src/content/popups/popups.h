#pragma once
// The popup canvas of a scene with its TheUiManager: the victory, game-over, pause, settings,
// notice and tutorial popups and the loading curtain, each switched off until shown, listed by
// their popup values. Popups a scene does not have stay empty in the list.
#include <span>

#include "engine/core/object.h"
#include "screens/the_ui_manager.h"

namespace content::popups {

// The battle's popups and the menu's, as templates the scenes place.
inline constexpr const char* kGameplayPopups = "Popups/Gameplay";
inline constexpr const char* kMenuPopups = "Popups/Menu";

// Builds the canvas under root (a fresh object, live or still being built) with the listed
// popups (with none listed, every popup made here) and answers its manager. Popup and button object
// names are those the game and its scripts click:
//   popups  Setting, Pause, Note, Win, Gameover, Loading, Tutorial
//   Win       VictoryNextButton, VictoryDoubleButton, VictoryMenuButton
//   Gameover  GameoverContinueButton, GameoverReplayButton, GameoverMenuButton
//   Pause     PauseResumeButton, PauseReplayButton, PauseSettingsButton, PauseTutorialButton,
//             PauseMenuButton
//   Setting   SettingMusicButton, SettingSoundButton, SettingReportButton, SettingLikeButton,
//             SettingMoreButton, SettingMenuButton, SettingBackButton
//   Note      NoteOkButton, NoteBackButton
//   Tutorial  TutorialCloseButton
TheUiManager* BuildPopupCanvas(engine::GameObject& root,
                               std::span<const TheUiManager::POP_UP> popups = {});

void RegisterPopups();

}  // namespace content::popups
