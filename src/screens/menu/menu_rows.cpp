#include "screens/menu/menu_rows.h"

namespace menu_rows {
// Until the shop's rows arrive, a row is its template as made.
void Setup(engine::GameObject&, TheEnumManager::WEAPON) {}
void Setup(engine::GameObject&, TheEnumManager::SHIELD) {}
void Setup(engine::GameObject&, TheEnumManager::HAT) {}
void Setup(engine::GameObject&, TheEnumManager::ARMOR) {}
}  // namespace menu_rows
