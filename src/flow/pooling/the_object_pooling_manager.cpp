#include "flow/pooling/the_object_pooling_manager.h"

#include "engine/core/world.h"
#include "flow/bus_room.h"
#include "flow/game_math.h"

namespace {
// A new instance: it goes live as it is made, then is parked, noted by the room on the bus.
engine::GameObject* MakeParked(const engine::Template& prefab, BusRoom* room = nullptr) {
  engine::GameObject* obj = engine::World::Get().Instantiate(prefab, GameMath::HIDING_POS, 0.0f);
  if (room) room->Note();
  obj->SetActive(false);
  return obj;
}

// A handed-out instance begins a new life: calls its last life left pending must not reach it.
void CancelPendingCalls(engine::GameObject& obj) {
  for (auto& c : obj.components()) c->CancelInvoke();
  // Components on child objects can have delayed calls of their own, so the walk goes down the
  // whole tree.
  for (engine::Transform* child : obj.transform().children())
    CancelPendingCalls(child->gameObject());
}
}  // namespace

void PoolingObject::Init() {
  LIST_POOL.clear();
  if (!objPrefab) return;
  LIST_POOL.reserve(static_cast<size_t>(iTotalObject > 0 ? iTotalObject : 0));
  BusRoom room;
  for (int i = 0; i < iTotalObject; ++i) LIST_POOL.emplace_back(MakeParked(*objPrefab, &room));
  room.Make(LIST_POOL.size());  // the whole pool out at once
}

engine::GameObject* PoolingObject::GetObject() {
  engine::GameObject* found = nullptr;
  const size_t n = static_cast<size_t>(iTotalObject) < LIST_POOL.size()
                       ? static_cast<size_t>(iTotalObject)
                       : LIST_POOL.size();
  // An instance stays free until it is switched on, so two calls with no activation in between
  // return the same one.
  for (size_t i = 0; i < n && !found; ++i) {
    engine::GameObject* obj = LIST_POOL[i].get();
    if (obj && !obj->activeInHierarchy()) found = obj;
  }
  if (!found) {
    if (!objPrefab) return nullptr;
    found = MakeParked(*objPrefab);
    LIST_POOL.emplace_back(found);
    // The scan is bounded by this count, so it has to grow with the list.
    iTotalObject = static_cast<int>(LIST_POOL.size());
  }
  CancelPendingCalls(*found);
  return found;
}

engine::GameObject* TheObjectPoolingManager::Take(TheEnumManager::POOL kind) {
  TheObjectPoolingManager* pools = Instance();
  PoolingObject* pool = pools ? pools->GetObjectPooling(kind) : nullptr;
  return pool ? pool->GetObject() : nullptr;
}

PoolingObject* TheObjectPoolingManager::GetObjectPooling(TheEnumManager::POOL _objectPooling) {
  const size_t n = static_cast<size_t>(iTotalObjectPooling) < LIST_POOLING_OBECJT.size()
                       ? static_cast<size_t>(iTotalObjectPooling)
                       : LIST_POOLING_OBECJT.size();
  for (size_t i = 0; i < n; ++i)
    if (LIST_POOLING_OBECJT[i].ePoollingObject == _objectPooling) return &LIST_POOLING_OBECJT[i];
  return nullptr;
}

void TheObjectPoolingManager::CreateNewItemPool(TheEnumManager::POOL _pool,
                                                const engine::Template* _obj, int _number) {
  PoolingObject& pool = LIST_POOLING_OBECJT.emplace_back();
  pool.ePoollingObject = _pool;
  pool.objPrefab = _obj;
  pool.iTotalObject = _number;
  pool.Init();
  // GetObjectPooling looks no further than this count; without the step the new pool would not be
  // found.
  ++iTotalObjectPooling;
}

void TheObjectPoolingManager::Awake() {
  if (!Instance()) ClaimInstance(this, false);
  iTotalObjectPooling = static_cast<int>(LIST_POOLING_OBECJT.size());
  for (PoolingObject& pool : LIST_POOLING_OBECJT) pool.Init();
}

void TheObjectPoolingManager::OnDestroy() { ReleaseInstance(this); }
