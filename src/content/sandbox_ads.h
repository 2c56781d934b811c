#pragma once
// The Sandbox's ad buttons (privacy, age rating, a placement, more games), read from
// content/Ad/SandboxAdButtons.json.
#include "engine/core/object.h"

namespace content {
void BuildSandboxAdButtons(engine::Transform* canvasRoot);
}
