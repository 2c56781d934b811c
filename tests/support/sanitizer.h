#pragma once
// Tests that behave differently in an AddressSanitizer build read the engine's sign of it.
#include "engine/core/sanitizer.h"
