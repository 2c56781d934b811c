#pragma once
// One pool per kind of short-lived battle object. An instance is free while it exists and is
// switched off; users switch it on, and it comes back by being switched off. Pools grow by
// one instance when none is free and never shrink.
#include <deque>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "flow/the_enum_manager.h"

namespace engine {
struct Template;
}

struct PoolingObject {
  TheEnumManager::POOL ePoollingObject = TheEnumManager::POOL::effect_explosion_yellow;
  const engine::Template* objPrefab = nullptr;
  std::vector<engine::Ref<engine::GameObject>> LIST_POOL;
  int iTotalObject = 0;

  void Init();
  // A free instance, switched off, wherever it last was; the caller places it and switches
  // it on. Never a destroyed one. Delayed calls left pending by its last life are cancelled.
  // None when the pool has no template.
  engine::GameObject* GetObject();
};

class TheObjectPoolingManager : public engine::Component,
                                public engine::SingleInstance<TheObjectPoolingManager> {
 public:
  // Set up by the scene. A deque, so a pool found once stays where it is when pools are added.
  std::deque<PoolingObject> LIST_POOLING_OBECJT;
  int iTotalObjectPooling = 0;

  // The first pool of that kind, or none.
  PoolingObject* GetObjectPooling(TheEnumManager::POOL _objectPooling);
  // A free object of the live manager's pool of that kind (GetObjectPooling, then GetObject),
  // switched off for the caller to place and switch on; none without a manager or such a pool.
  static engine::GameObject* Take(TheEnumManager::POOL kind);
  void CreateNewItemPool(TheEnumManager::POOL _pool, const engine::Template* _obj, int _number);

  void Awake() override;
  void OnDestroy() override;
};
