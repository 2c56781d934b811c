#include "combat/aiming/draw_trajectory_path.h"

void DrawTrajectoryPath::Init() {}
void DrawTrajectoryPath::Draw(engine::Vec2, float, float) {}
void DrawTrajectoryPath::HidePoint() {}
