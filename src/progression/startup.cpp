#include "progression/startup.h"

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"
#include "progression/catalogue.h"
#include "progression/in_app_purchase_manager.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

namespace progression {

bool StartPersistentManagers() {
  CatalogueLoad load = LoadCatalogue(CatalogueFolder());
  if (!load.catalogue) {
    std::fprintf(stderr, "arrowduel: bad content file: %s\n",
                 engine::Printable(load.error).c_str());
    return false;
  }
  return StartPersistentManagers(*load.catalogue);
}

bool StartPersistentManagers(const Catalogue& catalogue) {
  engine::World& world = engine::World::Get();
  if (!TheDataManager::Instance()) {
    auto* data = world.CreateObject("TheDataManager")->AddComponent<TheDataManager>();
    data->eMode = catalogue.mode;
    data->GAME_INFO = catalogue.info;
    data->m_IapMananger = catalogue.coinPacks;
  }
  if (!TheWeaponManager::Instance())
    world.CreateObject("TheWeaponManager")->AddComponent<TheWeaponManager>()->Fill(catalogue);
  if (!InAppPurchaseManager::Instance())
    world.CreateObject("InAppPurchaseManager")->AddComponent<InAppPurchaseManager>();
  return true;
}

int PrintProfile(std::FILE* out, std::FILE* err) {
  std::filesystem::path path = engine::DataFolder::PathOf(TheDataManager::kFileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(err, "arrowduel: no save file at %s\n", engine::Printable(path.string()).c_str());
    return 1;
  }
  std::string error;
  std::optional<std::string> xml = TheDataManager::ReadSaveFileXml(path.string(), error);
  if (!xml) {
    std::fprintf(err, "arrowduel: cannot read the save file: %s\n",
                 engine::Printable(error).c_str());
    return 1;
  }
  std::fwrite(xml->data(), 1, xml->size(), out);
  if (!xml->empty() && xml->back() != '\n') std::fputc('\n', out);
  return 0;
}

}  // namespace progression
