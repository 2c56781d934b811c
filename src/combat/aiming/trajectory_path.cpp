#include "combat/aiming/trajectory_path.h"

engine::Vec2 TrajectoryPath::GetTrajectoryPos(engine::Vec2, float, float, float) { return {}; }
