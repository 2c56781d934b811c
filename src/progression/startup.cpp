#include "progression/startup.h"

#include <filesystem>
#include <string>

#include "engine/storage.h"
#include "engine/world.h"
#include "progression/the_data_manager.h"

namespace progression {

bool StartPersistentManagers() {
  engine::GameObject* data = engine::World::Get().CreateObject("TheDataManager");
  data->AddComponent<TheDataManager>();
  return true;
}

int PrintProfile(std::FILE* out, std::FILE* err) {
  std::filesystem::path path = engine::DataFolder::PathOf(TheDataManager::kFileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(err, "arrowduel: no save file at %s\n", path.c_str());
    return 1;
  }
  std::string error;
  std::optional<std::string> xml = TheDataManager::ReadSaveFileXml(path.string(), error);
  if (!xml) {
    std::fprintf(err, "arrowduel: cannot read the save file: %s\n", error.c_str());
    return 1;
  }
  std::fwrite(xml->data(), 1, xml->size(), out);
  if (!xml->empty() && xml->back() != '\n') std::fputc('\n', out);
  return 0;
}

}  // namespace progression
