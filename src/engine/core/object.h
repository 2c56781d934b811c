#pragma once
// Scene objects, their transforms and their components.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Component;
class World;
class Collider2D;
struct Collision2D;

// Shared by an object and its components; expires when the object is removed from memory.
struct LifeToken {};

// A pointer to an object or component that reads as none from the moment Destroy takes its
// object (once a delayed Destroy's delay is up), though the object is only removed at the end
// of the frame. It reads as none in the object's own disable and destruction callbacks too: a
// pool asked from there must not hand the object out again. Pools and lists keep these.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr);  // defined below, needs GameObject
  T* get() const { return live() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True once the object it pointed to has been destroyed (false for an empty Ref).
  bool destroyed() const { return ptr_ && !live(); }
  // The object for as long as it is in memory: also after Destroy, until the end of the frame
  // removes it. For the engine's layers that still report on it (a contact it ended).
  T* lingering() const { return token_.expired() ? nullptr : ptr_; }

 private:
  bool live() const;  // defined below, needs GameObject
  std::weak_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) { Changed(); }

  GameObject& gameObject() const { return owner_; }

  Vec2 localPosition() const { return localPosition_; }
  // Writing what is there already changes nothing: kept world values stay good.
  void localPosition(Vec2 p) {
    if (Same(localPosition_, p)) return;
    localPosition_ = p;
    Changed();
  }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void localRotation(float deg) {
    if (Same(localRotation_, deg)) return;
    localRotation_ = deg;
    Changed();
  }
  Vec2 localScale() const { return localScale_; }
  void localScale(Vec2 s) {
    if (Same(localScale_, s)) return;
    localScale_ = s;
    Changed();
  }

  // A count that grows with every change of any transform's placement or parent. A transform
  // that has not changed since a moment of that count, nor any of its parents, stands where it
  // stood then: what was worked out from it then still holds.
  static uint64_t Clock() { return clock_; }
  bool ChangedSince(uint64_t moment) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->changed_ > moment) return true;
    return false;
  }

  Vec2 position() const;  // world
  void position(Vec2 world);
  float rotation() const;  // world, degrees
  void rotation(float worldDeg);
  Vec2 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;  // rotation only
  Vec2 right() const { return TransformDirection({1, 0}); }
  Vec2 up() const { return TransformDirection({0, 1}); }
  void Translate(Vec2 worldDelta) { position(position() + worldDelta); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world placement.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  // Room for that many children, so that objects put under this one later (an arrow stuck in
  // a body part) allocate nothing.
  void ReserveChildren(size_t n) { children_.reserve(n); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c"; none when there is no such child.
  Transform* Find(std::string_view path) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* root();
  bool IsChildOf(const Transform* other) const;

 private:
  friend class World;
  GameObject& owner_;
  Vec2 localPosition_{};
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The world position and rotation as last worked out, and the count then (0: none yet);
  // the frame asks them of every body and collider, most of which stand still.
  void Changed() { changed_ = ++clock_; }
  template <class T>
  static bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // bit for bit: -0 and NaN count as written
  }
  uint64_t changed_ = 0;
  mutable uint64_t positionAt_ = 0, rotationAt_ = 0;
  mutable Vec2 position_;
  mutable float rotation_ = 0.0f;
  static inline uint64_t clock_ = 0;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The component's own switch; callbacks run only while it and its object are active.
  bool enabled() const { return enabled_; }
  void enabled(bool on);
  bool isActiveAndEnabled() const;  // defined below, needs GameObject

  // Callbacks, in the order the engine runs them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame steps: the engine's own do nothing and say so, and are not called again.
  virtual void FixedUpdate() { Idle(kFixedStep); }
  virtual void Update() { Idle(kStep); }
  virtual void LateUpdate() { Idle(kLateStep); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics and pointer callbacks, sent by the physics and input layers.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnMouseDown() {}  // pointer pressed over this object's collider
  virtual void OnMouseUp() {}

  // Routines: run on this component; end when stopped, or when the object is switched off or
  // removed. Answers an id for StopCoroutine (0 when the routine ended at once).
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  // Named delayed calls in game time. They go on while the object is switched off and end when
  // it is destroyed. Scheduling a name again adds another pending call, as the engine's Invoke.
  void Invoke(std::string_view name, std::function<void()> call, float delay);
  void InvokeRepeating(std::string_view name, std::function<void()> call, float delay, float rate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Text messages addressed by object name and method name reach handlers registered here.
  void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);
  const std::function<void(const std::string&)>* MessageHandler(std::string_view method) const;

  // Convenience lookups on the owner.
  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  size_t slot_ = SIZE_MAX;  // its place in the world's list of components
  static constexpr uint8_t kFixedStep = 1, kStep = 2, kLateStep = 4;
  uint8_t steps_ = kFixedStep | kStep | kLateStep;  // ... that may be its own
  void Idle(uint8_t step);
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string n) { name_ = std::move(n); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  int layer() const { return layer_; }
  void layer(int l) { layer_ = l; }
  // Sets the layer on this object and everything below it.
  void SetLayerRecursively(int l);

  bool activeSelf() const { return activeSelf_; }
  // Active when it and all its parents are active (and it is not being built or destroyed).
  // Kept on the object and refreshed for its whole subtree when any of that changes: the
  // frame's loops ask it of every component.
  bool activeInHierarchy() const {
#ifndef NDEBUG
    CheckActiveFlag();
#endif
    return activeInHierarchy_;
  }
  void SetActive(bool on);
  // Destroy was called on it (it may still be waiting for the end of the frame); the same
  // answer as a Ref to it reading none.
  bool destroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  World& world() const { return world_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  // Recomputes the kept flag of this object and everything below it from the parent's flag.
  void RefreshActive();
  void CheckActiveFlag() const;  // debug builds: the kept flag matches the parent chain

  World& world_;
  std::string name_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool held_ = false;              // being built from a template or scene; not live yet
  bool activeInHierarchy_ = true;  // kept by RefreshActive
  bool persistent_ = false;        // survives scene loads
  bool removing_ = false;          // picked for removal at the end of this frame
  std::shared_ptr<LifeToken> token_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(T* ptr) : ptr_(ptr) {
  if (!ptr) return;
  if constexpr (std::is_base_of_v<GameObject, T>) {
    token_ = ptr->lifeToken();
  } else {
    token_ = ptr->gameObject().lifeToken();
  }
}

template <class T>
bool Ref<T>::live() const {
  if (token_.expired()) return false;  // removed: ptr_ must not be read
  if constexpr (std::is_base_of_v<GameObject, T>) {
    return !ptr_->destroyed();
  } else {
    return !ptr_->gameObject().destroyed();
  }
}

inline Transform& Component::transform() const { return owner_->transform(); }

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
