#pragma once
// The battle's heads-up display: the player's health, shield and hat bars at the top left, the
// level label and the enemies' arrival bar at the top centre, the score and the pause button
// at the top right, and the headshot banner. Wires the controller's fields.

class MainCode_Gameplay;

namespace content::gameplay {

void BuildHud(MainCode_Gameplay& controller);

}  // namespace content::gameplay
