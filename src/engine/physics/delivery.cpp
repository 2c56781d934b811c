// Contacts queued as they are found (inside Box2D's step, or by the engine's own sweeps) and
// delivered to the components of both sides once the step is over, each side checked to be
// still there.
#include <algorithm>

#include "engine/physics/system.h"

namespace engine {

void PhysicsSystem::Touch(b2Fixture* fa, b2Fixture* fb, bool begin, const b2Contact* contact) {
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  bool swapped = cb->serial_ < ca->serial_;
  if (swapped) {
    std::swap(ca, cb);
    std::swap(fa, fb);
  }
  // A collider of several pieces touches another once, however many pieces meet.
  auto it = std::find_if(pairs_.begin(), pairs_.end(),
                         [&](const PairCount& p) { return p.a == ca && p.b == cb; });
  if (begin) {
    if (it != pairs_.end()) {
      ++it->count;
      return;
    }
    pairs_.push_back({ca, cb, 1});
  } else {
    if (it == pairs_.end() || --it->count > 0) return;
    *it = pairs_.back();
    pairs_.pop_back();
  }
  Event e{begin, fa->IsSensor() || fb->IsSensor(), Ref<Collider2D>(ca), Ref<Collider2D>(cb), {}, {},
          {}};
  if (begin && contact && !e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    if (n == 0) p = 0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter());
    e.point = V2(p);
    e.normal = swapped ? -V2(wm.normal) : V2(wm.normal);
    e.relative = V2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                    fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  events_.push_back(std::move(e));
}

void PhysicsSystem::Dispatch() {
  if (dispatching_) return;  // a callback switched something off: the loop below sees it
  dispatching_ = true;
  for (int round = 0; round < 8 && !events_.empty(); ++round) {
    delivering_.swap(events_);
    for (const Event& e : delivering_) Deliver(e);
    delivering_.clear();
  }
  dispatching_ = false;
}

namespace {
// Every component of the collider's object and of its body's object hears it, switched off
// or not, as long as the object is there: an earlier callback may have destroyed or switched
// it off.
template <class F>
void SendTo(Collider2D& own, F&& call) {
  GameObject& obj = own.gameObject();
  Rigidbody2D* rb = own.attachedRigidbody();
  GameObject* bodyObj = rb && &rb->gameObject() != &obj ? &rb->gameObject() : nullptr;
  for (GameObject* o : {&obj, bodyObj}) {
    for (size_t i = 0; o && i < o->components().size(); ++i) {
      if (o->destroyed() || !o->activeInHierarchy()) break;
      call(*o->components()[i]);
    }
  }
}
}  // namespace

void PhysicsSystem::Deliver(const Event& e) {
  // A side destroyed since the contact was queued still names the contact to the other side
  // (it stays in memory until the end of the frame); SendTo picks who hears it.
  Collider2D* a = e.a.lingering();
  Collider2D* b = e.b.lingering();
  if (!a || !b) return;
  if (tap) tap({e.enter, e.trigger, a, b, e.point, e.normal, e.relative});
  if (e.trigger) {
    if (e.enter) {
      SendTo(*a, [&](Component& c) { c.OnTriggerEnter2D(*b); });
      SendTo(*b, [&](Component& c) { c.OnTriggerEnter2D(*a); });
    } else {
      SendTo(*a, [&](Component& c) { c.OnTriggerExit2D(*b); });
      SendTo(*b, [&](Component& c) { c.OnTriggerExit2D(*a); });
    }
    return;
  }
  Collision2D toA{&b->gameObject(), b, a, b->attachedRigidbody(), e.point, -e.normal, e.relative};
  Collision2D toB{&a->gameObject(), a, b, a->attachedRigidbody(), e.point, e.normal, -e.relative};
  if (e.enter) {
    SendTo(*a, [&](Component& c) { c.OnCollisionEnter2D(toA); });
    SendTo(*b, [&](Component& c) { c.OnCollisionEnter2D(toB); });
  } else {
    SendTo(*a, [&](Component& c) { c.OnCollisionExit2D(toA); });
    SendTo(*b, [&](Component& c) { c.OnCollisionExit2D(toB); });
  }
}

}  // namespace engine
