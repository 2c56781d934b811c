#pragma once
// Writing frames to PNG files (--screenshot) and reading pixels back for tests.
#include <filesystem>
#include <optional>

#include "engine/render/texture.h"

namespace engine {

// Draws the current state with the open platform and writes a PNG; false when there is no
// platform or the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file);
// Draws the current state and answers the pixels; none without a platform.
std::optional<Bitmap> CaptureFrame();

}  // namespace engine
