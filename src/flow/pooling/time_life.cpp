#include "flow/pooling/time_life.h"

void TimeLife::Awake() {}
void TimeLife::OnEnable() {}
engine::Routine TimeLife::IeLife() { co_return; }
