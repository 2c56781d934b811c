#pragma once
// The battle scene "Gameplay": camera, controller with its touch area and HUD, pools, popup,
// sound and music managers, the ground and the player's shield cover. The battle itself (player
// archer, background, level) is made by the controller when the scene starts.

namespace content {

// Templates of other parts that the scene places; each is skipped while it is not registered.
namespace gameplay {
// The scene's popup canvas with its TheUiManager (the victory, game-over, pause and tutorial
// popups, the loading curtain).
inline constexpr const char* kPopups = "Popups/Gameplay";
// The floating damage number, pool effect_text_score.
inline constexpr const char* kTextScore = "Effects/effect_text_score";
inline constexpr const char* kDefaultLevel = "Levels/Level_Defaul";
// The interface layer: the touch area lives there and touches nothing.
inline constexpr int kTouchAreaLayer = 5;
}  // namespace gameplay

void RegisterGameplay();

}  // namespace content
