#include "combat/aiming/bezier.h"

engine::Vec2 Bezier::GetBezier(engine::Vec2, engine::Vec2, float, float) { return {}; }
