#pragma once
// Writing frames to PNG files (--screenshot) and reading pixels back for tests.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// Draws the current state with the open platform and writes a PNG; false, with the reason in
// why, when there is no platform or the file cannot be written in full.
bool SaveScreenshot(const std::filesystem::path& file, std::string* why = nullptr);
// Writes a picture, its transparency kept, as a PNG (an icon); false, with the reason in why,
// when the file cannot be written in full.
bool SaveBitmap(const Bitmap& bitmap, const std::filesystem::path& file,
                std::string* why = nullptr);
// Draws the current state and answers the pixels; none without a platform.
std::optional<Bitmap> CaptureFrame();
// A PNG file's pixels (an opaque one's with full alpha); none when it cannot be read.
std::optional<Bitmap> LoadPng(const std::filesystem::path& file);

}  // namespace engine
