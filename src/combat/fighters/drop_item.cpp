#include "combat/fighters/drop_item.h"

void DropItem::Awake() {}
void DropItem::Update() {}
void DropItem::AddForce() {}
void DropItem::SetSprite(engine::Sprite*) {}
