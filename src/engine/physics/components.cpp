// The physics components and Physics2D: thin fronts on the physics system.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/physics/system.h"

namespace engine {
namespace {
// Each use hands the system to the world again, so the first physics call from game code is enough
// to put it in the frame loop. AddSystem therefore has to accept a system it already holds.
PhysicsSystem& Sys() { return Physics2D::EnsureSystem(); }

// The layer serves as a shift count in the mask tests below, so it must stay within the bits of a
// mask.
bool ValidLayer(int layer) {
  if (layer >= 0 && layer < kLayerCount) return true;
  Log::Warning(Str("Physics layer ", layer, " is out of range 0..", kLayerCount - 1));
  return false;
}

// Only grows, so a higher serial means a collider constructed later; OverlapPoint relies on that
// order.
std::atomic<uint64_t> nextColliderSerial{1};

// Gravity and the collision matrix as a program starts with them.
[[maybe_unused]] const bool kResetSettings = ProgramState::OnReset([] {
  // Uses Get() and not Sys(), so a reset does not itself add the system to the world.
  PhysicsSystem& s = PhysicsSystem::Get();
  s.gravity(PhysicsSystem::kStartGravity);
  s.ResetLayers();
});

// Values that are not numbers would spoil the whole world: refused with a warning.
bool Accept(const Component& c, const char* what, bool ok) {
  // The name is read only on failure. The verdict comes back unchanged, so a setter can test, warn
  // and leave in one condition.
  if (!ok) Log::Warning(Str("Physics on '", c.gameObject().name(), "': ", what, " is no number"));
  return ok;
}
}  // namespace

std::string_view ToString(BodyType v) {
  switch (v) {
    case BodyType::Dynamic:
      return "Dynamic";
    case BodyType::Kinematic:
      return "Kinematic";
    case BodyType::Static:
      return "Static";
  }
  // Reached only by a value cast from outside the enum.
  return "";
}

std::string_view ToString(ForceMode v) { return v == ForceMode::Impulse ? "Impulse" : "Force"; }

std::string_view ToString(CapsuleDirection2D v) {
  return v == CapsuleDirection2D::Horizontal ? "Horizontal" : "Vertical";
}

// ---- Physics2D ---------------------------------------------------------------

PhysicsSystem& Physics2D::EnsureSystem() {
  PhysicsSystem& s = PhysicsSystem::Get();
  World::Get().AddSystem(&s);
  return s;
}

Vec2 Physics2D::gravity() { return Sys().gravity(); }

void Physics2D::gravity(Vec2 g) {
  if (!Finite(g)) {
    Log::Warning("Physics2D: gravity is no number");
    return;
  }
  Sys().gravity(g);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The system stores which layers do collide, hence the negation. With two bad layers only the
  // first is warned about, as the second check is skipped.
  if (ValidLayer(layerA) && ValidLayer(layerB)) Sys().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  // A bad layer answers "not ignored", while GetLayerCollisionMask answers 0, "collides with
  // nothing".
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !Sys().LayersCollide(layerA, layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? Sys().LayerMask(layer) : 0u;
}

void Physics2D::ResetLayerCollisions() { Sys().ResetLayers(); }

void Physics2D::SyncTransforms() { Sys().SyncTransforms(); }

void Physics2D::Teleport(Transform& t, Vec2 position) {
  if (!Finite(position)) {
    Log::Warning(Str("Physics2D: '", t.gameObject().name(), "' teleported to no number"));
    return;
  }
  // The transform must hold the new position before the system is told, since Teleported gets only
  // the transform.
  t.position(position);
  Sys().Teleported(t);
}

namespace {
// Adds to out, once each, every collider on the mask with a piece in the box that passes the
// test; transforms moved since the last step are taken into account.
template <class Test>
void Collect(const b2AABB& box, uint32_t mask, std::vector<Collider2D*>& out, Test&& test) {
  PhysicsSystem& sys = Sys();
  // Without this, an object moved by its transform since the last step would be found at its old
  // place.
  sys.SyncTransforms();
  struct Query : b2QueryCallback {
    uint32_t mask;
    std::vector<Collider2D*>* out;
    Test* test;
    // Box2D calls this for each fixture whose broad-phase box touches the query box. Those boxes
    // are larger than the shapes, so a report is only a candidate and the exact test decides.
    // Returning true keeps the query going.
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = PhysicsSystem::ColliderOf(f);
      if (!c || !((mask >> c->gameObject().layer()) & 1u) || !(*test)(f)) return true;
      // A collider made of several fixtures is reported once for each. The search also covers what
      // the caller already had in the list.
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return true;
    }
  } q;
  q.mask = mask;
  q.out = &out;
  q.test = &test;
  sys.world().QueryAABB(&q, box);
}
}  // namespace

// Appends to out without clearing it, unlike OverlapCircleAll; a point that is no number leaves
// the list as it was.
void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, uint32_t layerMask) {
  if (!Finite(point)) return;
  b2Vec2 p(point.x, point.y);
  b2AABB box;
  // The margin only widens the choice of candidates. TestPoint still uses the exact point, so a
  // shape 0.00005 away is not reported.
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  Collect(box, layerMask, out, [&](b2Fixture* f) { return f->TestPoint(p); });
}

int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                uint32_t layerMask) {
  // Cleared before the arguments are checked, so a refused call leaves an empty list to match its
  // 0.
  out.clear();
  // Written as a negated comparison so that NaN fails too; a radius of 0 is allowed.
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = circle.m_p - b2Vec2(radius, radius);
  box.upperBound = circle.m_p + b2Vec2(radius, radius);
  // The circle's centre is already in world coordinates, so its own transform is the identity.
  const b2Transform origin(b2Vec2_zero, b2Rot(0.0f));
  Collect(box, layerMask, out, [&](b2Fixture* f) {
    return b2TestOverlap(&circle, 0, f->GetShape(), 0, origin, f->GetBody()->GetTransform());
  });
  return static_cast<int>(out.size());
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  static std::vector<Collider2D*> found = [] {
    std::vector<Collider2D*> room;
    room.reserve(16);  // a press on a crowd of bodies allocates nothing
    return room;
  }();
  found.clear();
  OverlapPointAll(point, found, layerMask);
  // The newest collider wins where several overlap: what was added last lies on top.
  Collider2D* best = nullptr;
  for (Collider2D* c : found)
    if (!best || c->serial_ > best->serial_) best = c;
  return best;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               uint32_t layerMask) {
  // Only the direction counts, not its length: (0, 3) with distance 5 casts from the origin to 5
  // units above it.
  Vec2 dir = direction.Normalized();
  // Box2D asserts on a ray without length, so a zero direction or distance must not get through.
  if (!Finite(origin) || !Finite(dir) || dir.SqrLength() == 0.0f || !(distance > 0.0f))
    return std::nullopt;
  // Lets callers pass infinity for "as far as possible" and still gives a finite end point.
  distance = std::min(distance, 1e5f);
  PhysicsSystem& sys = Sys();
  sys.SyncTransforms();
  struct Cast : b2RayCastCallback {
    uint32_t mask;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.0f;
    // The return value steers the cast: -1 skips this fixture, a fraction cuts the ray off there.
    // After a hit at 0.6 only nearer ones can follow, say 0.4, so the last one stored is the
    // closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      Collider2D* c = PhysicsSystem::ColliderOf(f);
      if (!c || !((mask >> c->gameObject().layer()) & 1u)) return -1.0f;
      best = f;
      point = p;
      normal = n;
      fraction = frac;
      return frac;
    }
  } cast;
  cast.mask = layerMask;
  Vec2 end = origin + dir * distance;
  sys.world().RayCast(&cast, {origin.x, origin.y}, {end.x, end.y});
  if (!cast.best) return std::nullopt;
  RaycastHit2D hit;
  hit.collider = PhysicsSystem::ColliderOf(cast.best);
  // Null when the collider has no rigidbody on its object or above.
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.point = {cast.point.x, cast.point.y};
  hit.normal = {cast.normal.x, cast.normal.y};
  hit.fraction = cast.fraction;
  // The fraction is of the capped length: 0.25 of a ray of 20 gives 5.
  hit.distance = cast.fraction * distance;
  return hit;
}

// ---- Rigidbody2D -------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
  // The body is still there only if OnDisable has not removed it. Get() is used so that
  // destruction does not go through the world.
  if (body_) PhysicsSystem::Get().RemoveBody(*this);
}

// There may be no Box2D body while the component is disabled, so the setters below keep each value
// in a field and pass it on only when body_ is set.
void Rigidbody2D::OnEnable() { Sys().AddBody(*this); }
void Rigidbody2D::OnDisable() { Sys().RemoveBody(*this); }

void Rigidbody2D::ApplyMass() {
  // Box2D takes mass data for dynamic bodies only. It must not be set while Box2D is inside its
  // own step.
  if (!body_ || type_ != BodyType::Dynamic) return;
  // The shapes give the centre and the spread of the mass, the component its amount. Summed
  // here in double: Box2D's own sums (fixtures at density 0 skip them) abort on the rounding
  // of small shapes far from the body's origin.
  double m = 0, cx = 0, cy = 0, inertia = 0;
  // At density 1 a shape's mass is its area, and its inertia is taken about the body's origin, not
  // the shape's centre.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData d;
    f->GetShape()->ComputeMass(&d, 1.0f);
    m += d.mass;
    cx += static_cast<double>(d.mass) * d.center.x;
    cy += static_cast<double>(d.mass) * d.center.y;
    inertia += d.I;
  }
  b2MassData md;
  // The result when there are no shapes, or only shapes without area such as edges: the full mass
  // at the origin and no turning.
  md.mass = mass_;
  md.center.SetZero();
  md.I = 0.0f;
  if (m > 0) {
    cx /= m;
    cy /= m;
    // Moves the inertia to the common centre, then scales it from area to real mass. A 2 by 2 box
    // centred at (3, 0) has m = 4 and inertia 38.67; less 4 * 9 that is 2.67, and for mass_ = 2 it
    // becomes 1.33.
    double central = std::max(0.0, inertia - m * (cx * cx + cy * cy)) * (mass_ / m);
    md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    // Box2D expects inertia about the body's origin, so the offset goes back on with the real
    // mass: 1.33 + 2 * 9 = 19.33 for that box.
    md.I = static_cast<float>(central + mass_ * (cx * cx + cy * cy));
    // Box2D takes the centre's share off again in float; what is left must stay above zero.
    float left = md.I - md.mass * b2Dot(md.center, md.center);
    // Box2D asserts on a remainder that is not positive, but accepts an inertia of exactly 0 as a
    // body that does not rotate.
    if (!(left > 1e-6f * std::max(1.0f, md.I))) md.I = 0.0f;  // too thin to turn
  }
  body_->SetMassData(&md);
}

void Rigidbody2D::bodyType(BodyType t) {
  if (t == type_) return;
  type_ = t;
  // A static body cannot move; clearing the stored values keeps an old velocity from returning
  // when the type changes back.
  if (t == BodyType::Static) {
    velocity_ = {};
    angularVelocity_ = 0.0f;
  }
  Sys().BodyTypeChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
  // While a body exists it holds the true velocity; the field is only the last value set here.
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::velocity(Vec2 v) {
  // On a static body the call is dropped without a warning, as the type is tested first.
  if (type_ == BodyType::Static || !Accept(*this, "velocity", Finite(v))) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  // Degrees per second on this side, radians per second in Box2D: 180 here is about 3.14 there.
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::angularVelocity(float degPerSec) {
  if (type_ == BodyType::Static || !Accept(*this, "angular velocity", std::isfinite(degPerSec)))
    return;
  angularVelocity_ = degPerSec;
  if (body_) body_->SetAngularVelocity(degPerSec * kDeg2Rad);
}

void Rigidbody2D::mass(float m) {
  // Unlike the other setters this one substitutes a tiny mass instead of keeping the old value.
  // The mass must never be 0, as AddForce divides by it.
  if (!(m > 0.0f) || !std::isfinite(m)) {
    Log::Warning(Str("Rigidbody2D on '", gameObject().name(), "': mass ", m, " is not positive"));
    m = 1e-4f;
  }
  mass_ = m;
  ApplyMass();
}

void Rigidbody2D::gravityScale(float s) {
  if (!Accept(*this, "gravity scale", std::isfinite(s))) return;
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::drag(float d) {
  if (!Accept(*this, "drag", std::isfinite(d))) return;
  // Negative drag would speed the body up, so it counts as none.
  drag_ = std::max(0.0f, d);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::angularDrag(float d) {
  if (!Accept(*this, "angular drag", std::isfinite(d))) return;
  angularDrag_ = std::max(0.0f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::bullet(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

void Rigidbody2D::freezeRotation(bool on) {
  freezeRotation_ = on;
  if (!body_) return;
  // Box2D recomputes the mass from the fixtures when this flag changes, which would lose the
  // component's mass, so ApplyMass has to follow.
  body_->SetFixedRotation(on);
  ApplyMass();
}

void Rigidbody2D::simulated(bool on) {
  simulated_ = on;
  // The body itself stays when simulation is off; only a real change is passed on.
  if (!body_ || body_->IsEnabled() == on) return;
  body_->SetEnabled(on);
  if (on) PhysicsSystem::Get().SimulatedAgain(*this);
}

Vec2 Rigidbody2D::position() const { return transform().position(); }

void Rigidbody2D::position(Vec2 p) {
  if (!Accept(*this, "position", Finite(p))) return;
  // Takes effect at once, while MovePosition leaves the transform alone and sets a target.
  transform().position(p);
  if (body_) PhysicsSystem::Get().Teleported(transform());
}

float Rigidbody2D::rotation() const { return transform().rotation(); }

void Rigidbody2D::rotation(float deg) {
  if (!Accept(*this, "rotation", std::isfinite(deg))) return;
  transform().rotation(deg);
  if (body_) PhysicsSystem::Get().Teleported(transform());
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (type_ != BodyType::Dynamic || !Accept(*this, "force", Finite(force))) return;
  // An impulse of 6 on a mass of 2 adds 3 to the stored velocity.
  if (!body_) {
    // Off the world: an impulse still counts, a force over time has no time to act.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    return;
  }
  // An impulse changes the velocity at once, a force is gathered for the next step. The true wakes
  // a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode::Impulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  // Without a body even an impulse is dropped, unlike in AddForce: the inertia it would be divided
  // by is worked out only on the body.
  if (type_ != BodyType::Dynamic || !body_ || !Accept(*this, "torque", std::isfinite(torque)))
    return;
  if (mode == ForceMode::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!Accept(*this, "position", Finite(p))) return;
  if (!body_) {
    transform().position(p);
    return;
  }
  // Only recorded here, so position() still gives the old place on return, and a second call
  // before the target is used replaces the first.
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float deg) {
  if (!Accept(*this, "rotation", std::isfinite(deg))) return;
  if (!body_) {
    transform().rotation(deg);
    return;
  }
  hasRotateTarget_ = true;
  rotateTarget_ = deg;
}

void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities and pending forces of a body put to sleep, so waking it does
  // not resume the motion.
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Both this and IsAwake are false without a body, so one is not simply the opposite of the other.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// Appends to out, and lists a collider with several fixtures once.
void Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& out) const {
  if (!body_) return;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = PhysicsSystem::ColliderOf(f);
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
}

// ---- Collider2D --------------------------------------------------------------

Collider2D::Collider2D() : serial_(nextColliderSerial++) {}

Collider2D::~Collider2D() {
  // Either flag is enough, since an enabled collider may be known to the system without being in
  // the world.
  if (wanted_ || inWorld_) PhysicsSystem::Get().RemoveCollider(*this);
}

void Collider2D::OnEnable() {
  // Set before the call, so the system already sees the new state; OnDisable does the same.
  wanted_ = true;
  Sys().AddCollider(*this);
}

void Collider2D::OnDisable() {
  wanted_ = false;
  Sys().RemoveCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Looked up on each call, so it follows changes of parent.
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

void Collider2D::ShapeChanged() { PhysicsSystem::Get().RebuildCollider(*this, false); }

void Collider2D::isTrigger(bool on) {
  // Setting the same value must not rebuild, as that would end and restart the contacts.
  if (on == isTrigger_) return;
  isTrigger_ = on;
  // Made again, so the contact ends as one kind and starts as the other.
  PhysicsSystem::Get().RebuildCollider(*this, true);
}

void Collider2D::offset(Vec2 o) {
  if (!Accept(*this, "offset", Finite(o))) return;
  offset_ = o;
  ShapeChanged();
}

void Collider2D::friction(float f) {
  // NaN comes out as 0 here because of the argument order, so no separate check is made;
  // bounciness works alike.
  friction_ = std::max(0.0f, f);
  ShapeChanged();
}

void Collider2D::bounciness(float b) {
  bounciness_ = std::max(0.0f, b);
  ShapeChanged();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // A disabled collider contains no point, even if its shape would cover it.
  if (!inWorld_ || !Finite(worldPoint)) return false;
  PhysicsSystem::Get().SyncTransforms();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  return false;
}

// ---- HingeJoint2D ------------------------------------------------------------

HingeJoint2D::~HingeJoint2D() {
  if (wanted_ || joint_) PhysicsSystem::Get().RemoveJoint(*this);
}

void HingeJoint2D::OnEnable() {
  // Only a warning: the joint is handed to the system all the same.
  if (!GetComponent<Rigidbody2D>())
    Log::Warning(Str("HingeJoint2D on '", gameObject().name(), "' has no Rigidbody2D to pin"));
  wanted_ = true;
  Sys().AddJoint(*this);
}

void HingeJoint2D::OnDisable() {
  wanted_ = false;
  Sys().RemoveJoint(*this);
}

void HingeJoint2D::Rebuild() {
  // Made again from the current poses at the next step.
  if (joint_) PhysicsSystem::Get().RemoveJoint(*this);
  // A disabled joint stays out; its setters then only store values for the next OnEnable.
  if (wanted_) PhysicsSystem::Get().AddJoint(*this);
}

void HingeJoint2D::connectedBody(Rigidbody2D* rb) {
  connected_ = Ref<Rigidbody2D>(rb);
  // Kept beside the reference to record whether a body was asked for at all.
  hasConnected_ = rb != nullptr;
  Rebuild();
}

void HingeJoint2D::anchor(Vec2 a) {
  anchor_ = a;
  Rebuild();
}

void HingeJoint2D::connectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  // An anchor given by hand switches the automatic one off, so that it is not overridden.
  autoConfigure_ = false;
  Rebuild();
}

void HingeJoint2D::autoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  Rebuild();
}

void HingeJoint2D::useLimits(bool on) {
  useLimits_ = on;
  // Limits can change on a living joint, so it keeps its state and is not rebuilt.
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(on);
}

void HingeJoint2D::limits(JointAngleLimits2D l) {
  // Stored as given, but sorted for Box2D, which asserts that lower is not above upper: min 30 and
  // max -45 become -45 to 30 degrees, about -0.79 to 0.52 radians.
  limits_ = l;
  if (joint_)
    static_cast<b2RevoluteJoint*>(joint_)->SetLimits(std::min(l.min, l.max) * kDeg2Rad,
                                                     std::max(l.min, l.max) * kDeg2Rad);
}

void HingeJoint2D::enableCollision(bool on) {
  enableCollision_ = on;
  // Box2D fixes this choice when a joint is created, so only a new joint can take it on.
  Rebuild();
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

}  // namespace engine
