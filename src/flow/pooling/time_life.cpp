#include "flow/pooling/time_life.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

void TimeLife::Awake() {
  _thisGameobject = &gameObject();
  _wait = fTimelife;
  // Taken once: a life made while the game is frozen is over at once.
  _waitScale = fTimelife * engine::Time::timeScale();
}

void TimeLife::OnEnable() { StartCoroutine(IeLife()); }

engine::Routine TimeLife::IeLife() {
  co_await engine::WaitForSeconds(bUnscaleTime ? _waitScale : _wait);
  if (eActive == ACTIVE::ACTIVE)
    _thisGameobject->SetActive(false);
  else
    engine::World::Get().Destroy(_thisGameobject);
}
