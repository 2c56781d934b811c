#pragma once
// The content folder: data read at run time (catalogue, levels, ad units, settings).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Content {
 public:
  // ARROWDUEL_CONTENT, else content/ beside the program's folder, else the source tree's.
  static std::filesystem::path folder();
  static void folder(std::filesystem::path dir);
  static std::filesystem::path PathOf(std::string_view relative);
  static std::optional<std::string> ReadText(std::string_view relative);
};

}  // namespace engine
