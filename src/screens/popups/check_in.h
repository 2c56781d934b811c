#pragma once
// The daily check-in popup. It shows the week's rewards and has no behaviour of its own; the
// first one made is the instance.
#include "engine/core/object.h"
#include "engine/core/single_instance.h"

class CheckIn : public engine::Component, public engine::SingleInstance<CheckIn> {
 public:
  int iCurrentDay = 0;

  void Awake() override { ClaimInstance(this, false); }
  void OnDestroy() override { ReleaseInstance(this); }
};
