#pragma once
// The battle's heads-up display: the player's health, shield and hat bars at the top left, the
// level label and the enemies' arrival bar at the top centre, the score and the pause button
// at the top right, the headshot banner, the mode played under the level's label, the four
// support buttons at the bottom left with their manager, and the aim's gauge at the archer.
// Wires the controller's fields.

class MainCode_Gameplay;

namespace content::gameplay {

void BuildHud(MainCode_Gameplay& controller);

}  // namespace content::gameplay
