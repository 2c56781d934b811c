#pragma once
// Marks the reward popup; it has no behaviour.
#include "engine/core/object.h"

class VictoryReward : public engine::Component {};
