#include "flow/pooling/the_object_pooling_manager.h"

void PoolingObject::Init() {}
engine::GameObject* PoolingObject::GetObject() { return nullptr; }
PoolingObject* TheObjectPoolingManager::GetObjectPooling(TheEnumManager::POOL) { return nullptr; }
void TheObjectPoolingManager::CreateNewItemPool(TheEnumManager::POOL, const engine::Template*,
                                                int) {}
void TheObjectPoolingManager::Awake() {}
void TheObjectPoolingManager::OnDestroy() {}
