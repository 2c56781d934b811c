#include "combat/fighters/item_text.h"

void ItemText::Awake() {}
void ItemText::Show(int, const ShieldData&) {}
void ItemText::Show(int, const HatData&) {}
void ItemText::Hide() {}
