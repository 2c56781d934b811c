#include "engine/core/object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/world.h"

namespace engine {
namespace {
Vec2 ApplyLocal(const Transform& t, Vec2 v) {  // scale, then rotate (no translation)
  return Vec2{v.x * t.localScale().x, v.y * t.localScale().y}.Rotated(t.localRotation());
}
// Undoes ApplyLocal in reverse order: rotation first, then scale. An axis scaled to 0 cannot be
// recovered and gives 0 rather than a division by zero.
Vec2 InverseLocal(const Transform& t, Vec2 v) {
  Vec2 r = v.Rotated(-t.localRotation());
  Vec2 s = t.localScale();
  return {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f};
}
// Direction through the linear parts of t and its parents.
Vec2 LinearChain(const Transform* t, Vec2 v) {
  for (; t; t = t->parent()) v = ApplyLocal(*t, v);
  return v;
}
// The recursion reaches the root before anything is undone, because the root's scale and rotation
// were applied last.
Vec2 InverseLinearChain(const Transform* t, Vec2 v) {
  if (!t) return v;
  return InverseLocal(*t, InverseLinearChain(t->parent(), v));
}
}  // namespace

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p = local;
  for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + ApplyLocal(*t, p);
  return p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return InverseLocal(*this, inParent - localPosition_);
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  // The parents' scales may bend the direction, but the result gets the length of the input back.
  // This transform's own scale takes no part.
  return LinearChain(parent_, local.Rotated(localRotation_)).Normalized() * local.Length();
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
  // Compares bytes, not values: the asserts below expect a kept result to be exactly what the same
  // calculation gives again, and a NaN then still matches itself.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Vec2 Transform::position() const {
  if (!parent_) return localPosition_;
  // ChangedSince looks at this transform and all its parents, so moving a distant parent also
  // makes the kept position stale.
  if (positionAt_ == 0 || ChangedSince(positionAt_)) {
    position_ = parent_->TransformPoint(localPosition_);
    positionAt_ = clock_;
  }
  assert(SameBits(position_, parent_->TransformPoint(localPosition_)) &&
         "a transform changed without saying so");
  return position_;
}

void Transform::position(Vec2 world) {
  localPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (rotationAt_ == 0 || ChangedSince(rotationAt_)) {
    // Sends a unit vector through the parents instead of adding angles, so mirroring and uneven
    // scales count. The answer lies within -180 to 180, while a transform without a parent returns
    // its stored angle unwrapped.
    rotation_ = LinearChain(parent_, Vec2::FromAngleDeg(localRotation_)).AngleDeg();
    rotationAt_ = clock_;
  }
  assert(SameBits(rotation_, LinearChain(parent_, Vec2::FromAngleDeg(localRotation_)).AngleDeg()) &&
         "a transform changed without saying so");
  return rotation_;
}

void Transform::rotation(float worldDeg) {
  localRotation(parent_ ? InverseLinearChain(parent_, Vec2::FromAngleDeg(worldDeg)).AngleDeg()
                        : worldDeg);
}

// Multiplies the scales axis by axis and leaves rotations out, so below a rotated, unevenly scaled
// parent it is only an approximation.
Vec2 Transform::lossyScale() const {
  Vec2 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_)
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y};
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a loop
  // The old active state and world placement must be read before the parent changes; afterwards
  // they would describe the new place.
  bool wasActive = owner_.activeInHierarchy();
  Vec2 worldPos = position();
  float worldRot = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  Changed();
  if (parent_) parent_->children_.push_back(this);
  owner_.RefreshActive();
  if (worldPositionStays) {
    // Only position and rotation are restored. The local scale stays as it was, so the world scale
    // can change with the new parent.
    position(worldPos);
    rotation(worldRot);
  }
  owner_.world().OnHierarchyChanged(owner_, wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name() == head) {
      if (slash == std::string_view::npos) return c;
      // A failed search below one child goes on to the next of the same name: for "a/b", a second
      // "a" is tried when the first has no "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Taken out first, so the index counts the list without this transform: moving A to 1 in A, B, C
  // gives B, A, C. An index past the end is cut to the end.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<long>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->children_.size() : 0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at the transform itself, so a transform counts as its own child.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Component::~Component() = default;

// Reached from the base versions of the per-frame steps, so an override that calls its base clears
// its bit too. The owner is checked because an unattached component has none.
void Component::Idle(uint8_t step) {
  steps_ &= static_cast<uint8_t>(~step);
  if (owner_) owner_->world().Relive(*this);
}

void Component::enabled(bool on) {
  if (on == enabled_) return;
  owner_->world().SetComponentEnabled(*this, on);
}

int Component::StartCoroutine(Routine routine) {
  return owner_->world().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(int id) { owner_->world().StopRoutine(id); }
void Component::StopAllCoroutines() { owner_->world().StopRoutines(this); }

void Component::Invoke(std::string_view name, std::function<void()> call, float delay) {
  owner_->world().AddInvoke(this, name, std::move(call), delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view name, std::function<void()> call, float delay,
                                float rate) {
  owner_->world().AddInvoke(this, name, std::move(call), delay, rate);
}
void Component::CancelInvoke(std::string_view name) { owner_->world().CancelInvoke(this, name); }
void Component::CancelInvoke() { owner_->world().CancelInvokes(this); }
bool Component::IsInvoking(std::string_view name) const {
  return owner_->world().IsInvoking(this, name);
}
bool Component::IsInvoking() const { return owner_->world().IsInvoking(this); }

void Component::RegisterMessage(std::string method,
                                std::function<void(const std::string&)> handler) {
  // A method name has at most one handler; registering it again replaces the earlier one.
  for (auto& [m, h] : messages_)
    if (m == method) {
      h = std::move(handler);
      return;
    }
  messages_.emplace_back(std::move(method), std::move(handler));
}

// The pointer leads into the component's own list, so registering a further name may move the
// handler and leave the pointer dangling.
const std::function<void(const std::string&)>* Component::MessageHandler(
    std::string_view method) const {
  for (auto& [m, h] : messages_)
    if (m == method) return &h;
  return nullptr;
}

GameObject::GameObject(World& world, std::string name)
    : world_(world),
      name_(std::move(name)),
      transform_(*this),
      token_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  // Uses the parent's kept flag without climbing further, so that flag must already be right. The
  // own flag is stored before the loop over the children, which read it in turn.
  activeInHierarchy_ =
      activeSelf_ && !destroyed_ && !held_ && (!parent || parent->gameObject().activeInHierarchy_);
  for (auto& c : components_) world_.Relive(*c);
  for (Transform* child : transform_.children()) child->gameObject().RefreshActive();
}

void GameObject::CheckActiveFlag() const {
  bool chain = true;
  for (const Transform* t = &transform_; t && chain; t = t->parent()) {
    const GameObject& o = t->gameObject();
    chain = o.activeSelf_ && !o.destroyed_ && !o.held_;
  }
  assert(chain == activeInHierarchy_ && "an object's active flag was not refreshed");
}

void GameObject::SetActive(bool on) { world_.SetActive(*this, on); }

void GameObject::SetLayerRecursively(int l) {
  layer_ = l;
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(l);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Told last, when the component has its owner and is in the list, so whatever the world runs
  // from here can use both.
  world_.OnComponentAdded(raw);
}

}  // namespace engine
