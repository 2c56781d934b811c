#include "screens/menu/menu_rows.h"

#include "screens/popups/shop_tracks.h"

namespace menu_rows {
namespace {
template <class Track, class Item>
void SetupTrack(engine::GameObject& row, Item item) {
  if (auto* track = row.GetComponent<Track>()) track->Setup(item);
}
}  // namespace

void Setup(engine::GameObject& row, TheEnumManager::WEAPON item) {
  SetupTrack<ShopTrackWeapon>(row, item);
}
void Setup(engine::GameObject& row, TheEnumManager::SHIELD item) {
  SetupTrack<ShopTrackShield>(row, item);
}
void Setup(engine::GameObject& row, TheEnumManager::HAT item) {
  SetupTrack<ShopTrackHat>(row, item);
}
void Setup(engine::GameObject& row, TheEnumManager::ARMOR item) {
  SetupTrack<ShopTrackArmor>(row, item);
}
}  // namespace menu_rows
