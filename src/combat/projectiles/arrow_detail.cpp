#include "combat/projectiles/arrow_detail.h"

void ArrowDetail::SetSprite(engine::Sprite*) {}
void ArrowDetail::SetOrderLayer(int) {}
