#pragma once
// Fills a row of an equipment list with its item: the shop row of the matching kind on the
// row's object is set up with it.
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

namespace menu_rows {
void Setup(engine::GameObject& row, TheEnumManager::WEAPON item);
void Setup(engine::GameObject& row, TheEnumManager::SHIELD item);
void Setup(engine::GameObject& row, TheEnumManager::HAT item);
void Setup(engine::GameObject& row, TheEnumManager::ARMOR item);
}  // namespace menu_rows
