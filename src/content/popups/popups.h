#pragma once
// The popup canvas of a scene with its TheUiManager: the victory, game-over, pause, settings,
// notice and tutorial popups and the loading curtain, each switched off until shown, listed by
// their popup values. Popups a scene does not have stay empty in the list.
#include "engine/core/object.h"

class TheUiManager;

namespace content::popups {

// The battle's popups, as a template the scene places.
inline constexpr const char* kGameplayPopups = "Popups/Gameplay";

// Builds the canvas under root (a fresh object, live or still being built) and answers its
// manager. Popup and button object names are those the game and its scripts click:
//   popups  Setting, Pause, Note, Win, Gameover, Loading, Tutorial
//   Win       VictoryNextButton, VictoryDoubleButton, VictoryMenuButton
//   Gameover  GameoverContinueButton, GameoverReplayButton, GameoverMenuButton
//   Pause     PauseResumeButton, PauseReplayButton, PauseSettingsButton, PauseTutorialButton,
//             PauseMenuButton
//   Setting   SettingMusicButton, SettingSoundButton, SettingReportButton, SettingLikeButton,
//             SettingMoreButton, SettingMenuButton, SettingBackButton
//   Note      NoteOkButton, NoteBackButton
//   Tutorial  TutorialCloseButton
TheUiManager* BuildPopupCanvas(engine::GameObject& root);

void RegisterPopups();

}  // namespace content::popups
