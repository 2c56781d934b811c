// The bridge to Box2D's step: transforms moved by the game reach the bodies before a step (a
// kinematic body travels there over the frame's steps), the bodies write their transforms back
// after it, and Box2D's contact listener, filter and joint goodbyes come in here.
#include <cmath>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/physics/system.h"

namespace engine {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
b2Transform Pose(Vec2 p, float radians) { return b2Transform(B2(p), b2Rot(radians)); }
}  // namespace

bool PhysicsSystem::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  return ca && cb && LayersCollide(ca->layer_, cb->layer_);
}

void PhysicsSystem::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

void PhysicsSystem::BeginContact(b2Contact* contact) {
  Touch(contact->GetFixtureA(), contact->GetFixtureB(), true, contact);
}

void PhysicsSystem::EndContact(b2Contact* contact) {
  Touch(contact->GetFixtureA(), contact->GetFixtureB(), false, contact);
}

bool PhysicsSystem::SeeMove(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  Transform& t = rb.transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) {
    // Moved to no place at all: it stays where the body is.
    Log::Warning(Str("Rigidbody2D on '", rb.gameObject().name(), "' was moved to no number"));
    Unplace(rb);
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.followSteps_ = 0;
    rb.goalFresh_ = false;
    return false;
  }
  if (p == rb.syncedPosition_ && r == rb.syncedRotation_) return false;
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  if (rb.type_ == BodyType::Kinematic && rb.stepped_) {
    rb.goalFresh_ = true;  // travelled to, by the steps to come
    return true;
  }
  b->SetTransform(B2(p), r * kDeg2Rad);
  if (rb.type_ != BodyType::Static) b->SetAwake(true);  // Box2D skips two sleeping bodies
  return true;
}

void PhysicsSystem::PlaceForQuery(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  b2Vec2 p = B2(rb.syncedPosition_);
  float angle = rb.syncedRotation_ * kDeg2Rad;
  if (rb.placedForQuery_ && b->GetPosition() == p && b->GetAngle() == angle) return;
  if (!rb.placedForQuery_) {
    rb.restPosition_ = V2(b->GetPosition());
    rb.restAngle_ = b->GetAngle();
    rb.placedForQuery_ = true;
  }
  b->SetTransform(p, angle);
}

void PhysicsSystem::Unplace(Rigidbody2D& rb) {
  if (!rb.placedForQuery_) return;
  rb.placedForQuery_ = false;
  rb.body_->SetTransform(B2(rb.restPosition_), rb.restAngle_);
}

void PhysicsSystem::Jump(Rigidbody2D& rb) {
  Unplace(rb);
  rb.followSteps_ = 0;
  rb.goalFresh_ = false;
  Transform& t = rb.transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) return;  // the next step puts it right
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  rb.body_->SetTransform(B2(p), r * kDeg2Rad);
  if (rb.type_ != BodyType::Static) rb.body_->SetAwake(true);
}

namespace {
// The first live body on the object or below it, and whether there are more.
void FindBodies(const Transform& t, Rigidbody2D*& first, bool& more) {
  // Rigidbody2D is final: its exact type tells it, cheaper than a cast of each component.
  for (const auto& owned : t.gameObject().components()) {
    Component& c = *owned;
    if (typeid(c) != typeid(Rigidbody2D)) continue;
    auto& rb = static_cast<Rigidbody2D&>(c);
    if (!rb.live()) continue;
    if (first) more = true;
    if (!first) first = &rb;
  }
  for (const Transform* child : t.children()) {
    if (more) return;
    FindBodies(*child, first, more);
  }
}
}  // namespace

void PhysicsSystem::Teleported(Transform& root) {
  // The common case, one body (an arrow and its trail), without a search of every body; more
  // jump in the order physics keeps them.
  Rigidbody2D* first = nullptr;
  bool more = false;
  FindBodies(root, first, more);
  if (!more) {
    if (first) Jump(*first);
    return;
  }
  for (Rigidbody2D* rb : bodies_)
    if (rb->transform().IsChildOf(&root)) Jump(*rb);
}

void PhysicsSystem::BeginSteps(int steps) {
  // A move made since the last frame's steps (Update, routines, animation) is shared out over
  // all the steps of this frame, as if the body had moved through the frame at that speed.
  if (steps <= 0) return;
  for (Rigidbody2D* rb : bodies_) {
    SeeMove(*rb);
    if (rb->goalFresh_) {
      rb->followSteps_ = steps;
      rb->goalFresh_ = false;
    }
  }
  seenAt_ = Transform::Clock();
}

void PhysicsSystem::Drive(Rigidbody2D& rb, float dt) {
  b2Body* b = rb.body_;
  rb.driven_ = rb.followed_ = rb.leapt_ = false;
  // Every body was seen where its transform is, and no transform has changed since: nothing
  // to see again.
  if (Transform::Clock() != seenAt_) SeeMove(rb);
  if (rb.goalFresh_) {  // moved inside this frame (a fixed update, a contact): by the next step
    rb.followSteps_ = 1;
    rb.goalFresh_ = false;
  }
  Unplace(rb);
  bool target = rb.hasMoveTarget_ || rb.hasRotateTarget_;
  if (rb.followSteps_ == 0 && !target) return;
  Vec2 cur = V2(b->GetPosition());
  float curRot = b->GetAngle() * kRad2Deg;
  Vec2 to = cur;
  float turn = 0.0f;  // degrees
  if (rb.followSteps_ > 0) {
    float share = 1.0f / static_cast<float>(rb.followSteps_--);
    to = cur + (rb.syncedPosition_ - cur) * share;
    turn = mathf::WrapAngle(rb.syncedRotation_ - curRot) * share;
    rb.followed_ = true;
  }
  if (target) {
    rb.followSteps_ = 0;
    rb.followed_ = false;
    if (rb.hasMoveTarget_) to = rb.moveTarget_;
    if (rb.hasRotateTarget_) turn = mathf::WrapAngle(rb.rotateTarget_ - curRot);
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
  }
  if (rb.type_ == BodyType::Static) {
    b->SetTransform(B2(to), (curRot + turn) * kDeg2Rad);
    Transform& t = rb.transform();
    t.position(to);
    t.rotation(curRot + turn);
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    return;
  }
  rb.savedVelocity_ = V2(b->GetLinearVelocity());
  rb.savedAngular_ = b->GetAngularVelocity();
  rb.driven_ = true;
  b->SetAwake(true);
  if ((to - cur).SqrLength() <= 0.8f * b2_maxTranslationSquared &&
      std::fabs(turn) * kDeg2Rad <= 0.8f * b2_maxRotation) {
    b->SetLinearVelocity(B2((to - cur) / dt));
    b->SetAngularVelocity(turn * kDeg2Rad / dt);
    return;
  }
  // Farther than Box2D moves a body in one step: it is put at the end, and what it crossed on
  // the way is found by the sweep after the step.
  rb.leapt_ = true;
  rb.leapFrom_ = cur;
  rb.leapFromAngle_ = b->GetAngle();
  b->SetTransform(B2(to), b->GetAngle() + turn * kDeg2Rad);
  b->SetLinearVelocity(b2Vec2_zero);
  b->SetAngularVelocity(0.0f);
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
  // Moved out from under its body, or (a static one) under a body: attached anew.
  bool away = c.body_ ? !c.transform().IsChildOf(&c.body_->transform())
                      : c.transform().parent() && c.attachedRigidbody();
  if (away) {
    DestroyFixtures(c);
    CreateFixtures(c);
    if (!c.inWorld_) return;  // waits for its new body
  }
  int layer = c.gameObject().layer();
  if (layer != c.layer_) {
    c.layer_ = layer;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }
  if (c.staticBody_) {
    Vec2 p = c.transform().position();
    float r = c.transform().rotation() * kDeg2Rad;
    if (Finite(p) && std::isfinite(r) &&
        (B2(p) != c.staticBody_->GetPosition() || r != c.staticBody_->GetAngle()))
      c.staticBody_->SetTransform(B2(p), r);
  }
  if (c.placedAt_ != 0 && c.placedOn_ == c.body_ && !c.transform().ChangedSince(c.placedAt_))
    return;  // the same placement again
  bool moved = ComputePlacement(c, c.placement_);
  c.placedAt_ = Transform::Clock();
  c.placedOn_ = c.body_;
  if (moved) UpdateFixtures(c, false);
}

void PhysicsSystem::SyncTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    SeeMove(*rb);
    // A kinematic body on its way is looked for where its transform is; its sweep still
    // starts where the last step left it.
    if (rb->type_ == BodyType::Kinematic && (rb->goalFresh_ || rb->followSteps_ > 0))
      PlaceForQuery(*rb);
  }
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
}

void PhysicsSystem::PreStep(float dt) {
  // Parents before children, so writing a parent back never moves a child already written.
  for (Rigidbody2D* rb : bodies_) rb->depth_ = Depth(rb->transform());
  for (size_t i = 1; i < bodies_.size(); ++i)
    for (size_t k = i; k > 0 && bodies_[k - 1]->depth_ > bodies_[k]->depth_; --k)
      std::swap(bodies_[k - 1], bodies_[k]);
  for (size_t i = 0; i < bodies_.size(); ++i) Drive(*bodies_[i], dt);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) TryCreateJoint(*joints_[i]);
  movers_.clear();
  moverSensors_ = 0;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled() || !b->GetFixtureList()) continue;
    b2Transform from = b->GetTransform();
    bool moving = rb->leapt_;
    if (moving)
      from = Pose(rb->leapFrom_, rb->leapFromAngle_);
    else if (b->IsAwake() && rb->type_ == BodyType::Dynamic)
      moving = rb->bullet_;
    else if (b->IsAwake() && rb->type_ == BodyType::Kinematic)
      moving = b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0;
    if (!moving) continue;
    rb->mover_ = static_cast<int>(movers_.size());
    movers_.push_back({rb, from, from, {}, 0, false});
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) moverSensors_ += f->IsSensor();
  }
}

void PhysicsSystem::PostStep() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    rb->stepped_ = true;
    bool driven = rb->driven_;
    if (driven) {
      b->SetLinearVelocity(B2(rb->savedVelocity_));
      b->SetAngularVelocity(rb->savedAngular_);
      rb->driven_ = false;
    }
    if (rb->type_ == BodyType::Static || !b->IsEnabled() || rb->followed_) continue;
    if (!driven && !b->IsAwake()) continue;
    // A kinematic body moves its transform only by a velocity of its own.
    if (!driven && rb->type_ == BodyType::Kinematic && b->GetLinearVelocity() == b2Vec2_zero &&
        b->GetAngularVelocity() == 0.0f)
      continue;
    Transform& t = rb->transform();
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    rb->syncedPosition_ = t.position();
    rb->syncedRotation_ = t.rotation();
  }
  GatherProxies();
  DetectKinematicOverlaps();
  SweepMovers();
}

void PhysicsSystem::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  PreStep(dt);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  PostStep();
  Dispatch();
}

void PhysicsSystem::LateFrame() { Dispatch(); }

}  // namespace engine
