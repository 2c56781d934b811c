// The engine's own contact finding after each step, where Box2D finds none: triggers on
// kinematic and static bodies against still colliders, and fast or driven bodies swept over the
// step so that what they crossed between two steps counts as met.
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/physics/system.h"

namespace engine {

bool PhysicsSystem::FixturePair::operator<(const FixturePair& o) const {
  if (sa != o.sa) return sa < o.sa;
  if (sb != o.sb) return sb < o.sb;
  if (a != o.a) return std::less<b2Fixture*>()(a, o.a);
  return std::less<b2Fixture*>()(b, o.b);
}

namespace {
// Boxes apart by more than a hair: the shapes they bound (skins included) cannot touch, so a
// costlier test of the shapes is skipped.
bool Apart(const b2AABB& a, const b2AABB& b) {
  constexpr float kHair = 1e-4f;
  return a.lowerBound.x - b.upperBound.x > kHair || b.lowerBound.x - a.upperBound.x > kHair ||
         a.lowerBound.y - b.upperBound.y > kHair || b.lowerBound.y - a.upperBound.y > kHair;
}

b2AABB TightBox(const b2Fixture* f, const b2Transform& x) {
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, x, 0);
  return box;
}
}  // namespace

const b2AABB& PhysicsSystem::Tight(Proxy& p) {
  if (!p.measured) {
    p.tight = TightBox(p.f, p.body->GetTransform());
    p.measured = true;
  }
  return p.tight;
}

bool PhysicsSystem::Finds(Proxy& p, Proxy& q) {
  // What the trigger p, on a kinematic or static body, reports of the still fixture q whose
  // box meets its own: a static trigger only kinematic partners.
  if (!p.looks) return false;
  if (p.onStatic && q.body->GetType() != b2_kinematicBody) return false;
  if (!LayersCollide(p.layer, q.layer)) return false;
  return Overlap(p, q);
}

bool PhysicsSystem::Overlap(Proxy& p, Proxy& q) {
  // Kept for pieces that are asleep or static: those that move are tested anew each step.
  const bool keep = !p.body->IsAwake() && !q.body->IsAwake();
  const Collider2D* cp = ColliderOf(p.f);
  const Collider2D* cq = ColliderOf(q.f);
  Tested t{p.f,
           q.f,
           cp->serial_,
           cq->serial_,
           cp->shapes_,
           cq->shapes_,
           p.body->GetTransform(),
           q.body->GetTransform(),
           false};
  if (keep) {
    auto same = [](const b2Transform& a, const b2Transform& b) {
      return std::memcmp(&a, &b, sizeof a) == 0;
    };
    // The pairs come in the order of the last step, but for a few that come or go: the next
    // one is looked for a few places on.
    for (size_t k = nextTested_; k < tested_.size() && k < nextTested_ + 4; ++k) {
      const Tested& at = tested_[k];
      if (at.p != t.p || at.q != t.q) continue;
      nextTested_ = k + 1;
      if (at.sp == t.sp && at.sq == t.sq && at.vp == t.vp && at.vq == t.vq && same(at.xp, t.xp) &&
          same(at.xq, t.xq)) {
        testing_.push_back(at);
        return at.overlap;
      }
      break;
    }
  }
  t.overlap = !Apart(Tight(p), Tight(q)) &&
              b2TestOverlap(p.f->GetShape(), 0, q.f->GetShape(), 0, t.xp, t.xq);
  if (keep) testing_.push_back(t);
  return t.overlap;
}

void PhysicsSystem::DetectKinematicOverlaps() {
  // Box2D makes no contacts unless a dynamic body takes part; a trigger on a kinematic body
  // must still see kinematic and static colliders, so those overlaps are found here.
  found_.clear();
  testing_.clear();
  nextTested_ = 0;
  for (auto [i, k] : stillPairs_) {
    Proxy& p = proxies_[i];
    Proxy& q = proxies_[k];
    if (!Finds(p, q) && !Finds(q, p)) continue;
    Collider2D* cp = ColliderOf(p.f);
    Collider2D* cq = ColliderOf(q.f);
    if (cp->serial_ < cq->serial_)
      found_.push_back({cp->serial_, cq->serial_, p.f, q.f});
    else
      found_.push_back({cq->serial_, cp->serial_, q.f, p.f});
  }
  tested_.swap(testing_);
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  // A body whose type changed: Box2D's own contact begins a step or two later; until it does,
  // an overlap already known goes on here.
  size_t fresh = found_.size();
  for (const FixturePair& p : overlaps_) {
    if (std::binary_search(found_.begin(), found_.begin() + static_cast<long>(fresh), p)) continue;
    b2Body* ba = p.a->GetBody();
    b2Body* bb = p.b->GetBody();
    if (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody) continue;
    if (!ba->IsEnabled() || !bb->IsEnabled() || !ShouldCollide(p.a, p.b)) continue;
    if (!b2TestOverlap(p.a->GetShape(), 0, p.b->GetShape(), 0, ba->GetTransform(),
                       bb->GetTransform()))
      continue;
    bool box2d = false;
    for (b2ContactEdge* ce = ba->GetContactList(); ce && !box2d; ce = ce->next) {
      b2Contact* c = ce->contact;
      box2d = c->IsTouching() && ((c->GetFixtureA() == p.a && c->GetFixtureB() == p.b) ||
                                  (c->GetFixtureA() == p.b && c->GetFixtureB() == p.a));
    }
    if (!box2d) found_.push_back(p);
  }
  if (found_.size() > fresh) std::sort(found_.begin(), found_.end());
  // New overlaps first, then ended ones, so a collider moving between two pieces of another
  // never reads as leaving it.
  auto onlyIn = [](const std::vector<FixturePair>& a, const std::vector<FixturePair>& b, auto&& f) {
    auto k = b.begin();
    for (const FixturePair& p : a) {
      while (k != b.end() && *k < p) ++k;
      if (k == b.end() || p < *k) f(p);
    }
  };
  onlyIn(found_, overlaps_, [&](const FixturePair& p) { Touch(p.a, p.b, true, nullptr); });
  onlyIn(overlaps_, found_, [&](const FixturePair& p) { Touch(p.a, p.b, false, nullptr); });
  overlaps_.swap(found_);
}

namespace {
// The shapes' overlap where the step began or ended is the step's own contacts' business;
// this answers whether they met only in between, each moving from its start to its end.
bool MetInBetween(const b2Shape* sa, const b2Transform& a0, const b2Transform& a1,
                  const b2Shape* sb, const b2Transform& b0, const b2Transform& b1) {
  if (b2TestOverlap(sa, 0, sb, 0, a0, b0) || b2TestOverlap(sa, 0, sb, 0, a1, b1)) return false;
  bool turned = a0.q.s != a1.q.s || a0.q.c != a1.q.c || b0.q.s != b1.q.s || b0.q.c != b1.q.c;
  if (!turned) {
    // Straight moves: one shape cast by the motion of b relative to a.
    b2ShapeCastInput in;
    in.proxyA.Set(sa, 0);
    in.proxyB.Set(sb, 0);
    in.transformA = a0;
    in.transformB = b0;
    in.translationB = (b1.p - b0.p) - (a1.p - a0.p);
    b2ShapeCastOutput out;
    return b2ShapeCast(&out, &in);
  }
  auto sweep = [](const b2Transform& x0, const b2Transform& x1) {
    b2Sweep s;
    s.localCenter.SetZero();
    s.c0 = x0.p;
    s.c = x1.p;
    s.a0 = x0.q.GetAngle();
    s.a = s.a0 + std::remainder(x1.q.GetAngle() - s.a0, 2.0f * b2_pi);
    s.alpha0 = 0.0f;
    return s;
  };
  b2TOIInput in;
  in.proxyA.Set(sa, 0);
  in.proxyB.Set(sb, 0);
  in.sweepA = sweep(a0, a1);
  in.sweepB = sweep(b0, b1);
  in.tMax = 1.0f;
  b2TOIOutput out;
  b2TimeOfImpact(&out, &in);
  if (out.state == b2TOIOutput::e_touching) return true;
  if (out.state != b2TOIOutput::e_failed) return false;
  // The root finder rarely gives up; then a few moments in between are looked at.
  for (float t : {0.25f, 0.5f, 0.75f}) {
    b2Transform xa, xb;
    in.sweepA.GetTransform(&xa, t);
    in.sweepB.GetTransform(&xb, t);
    if (b2TestOverlap(sa, 0, sb, 0, xa, xb)) return true;
  }
  return false;
}

b2AABB SweptBox(const b2Fixture* f, const b2Transform& from, const b2Transform& to) {
  b2AABB a, b;
  f->GetShape()->ComputeAABB(&a, from, 0);
  f->GetShape()->ComputeAABB(&b, to, 0);
  a.Combine(b);
  return a;
}

// How far the shape, skin included, reaches from its body's origin.
float Reach(const b2Shape& shape) {
  if (shape.GetType() == b2Shape::e_circle)
    return static_cast<const b2CircleShape&>(shape).m_p.Length() + shape.m_radius;
  float far = 0.0f;
  if (shape.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    for (int i = 0; i < polygon.m_count; ++i)
      far = std::max(far, polygon.m_vertices[i].LengthSquared());
    return std::sqrt(far) + shape.m_radius;
  }
  // Shapes the engine never makes: no bound, so nothing is skipped.
  return std::numeric_limits<float>::infinity();
}
}  // namespace

bool PhysicsSystem::Sweepable(b2Fixture* f, b2Fixture* g) const {
  // The pairs whose overlaps the step reports (Box2D's, or the kinematic check's) when one
  // side is a trigger; solid pairs with a dynamic side are Box2D's continuous collision.
  if (!f->IsSensor() && !g->IsSensor()) return false;
  b2Body* a = f->GetBody();
  b2Body* b = g->GetBody();
  if (a == b || !a->IsEnabled() || !b->IsEnabled()) return false;
  if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return false;
  if (!LayersCollide(ColliderOf(f)->layer_, ColliderOf(g)->layer_)) return false;
  for (const b2JointEdge* je = b->GetJointList(); je; je = je->next)
    if (je->other == a && !je->joint->GetCollideConnected()) return false;
  return true;
}

template <class F>
void PhysicsSystem::SweepWithin(int group, F&& pair) {
  // Boxes that meet (as b2TestOverlap has it): each pair once, the right one starting inside
  // the left one along x.
  const Edge* e = edges_.data();
  for (int i = groupBegin_[group], end = groupBegin_[group + 1]; i < end; ++i)
    for (int k = i + 1; k < end && e[k].lowerX <= e[i].upperX; ++k)
      if (e[k].lowerY <= e[i].upperY && e[i].lowerY <= e[k].upperY) pair(e[i].box, e[k].box);
}

template <class F>
void PhysicsSystem::SweepAcross(int groupA, int groupB, F&& pair) {
  // The same between two groups: whichever box starts further left looks along the other
  // group for the boxes starting inside it.
  const Edge* e = edges_.data();
  int i = groupBegin_[groupA], endA = groupBegin_[groupA + 1];
  int k = groupBegin_[groupB], endB = groupBegin_[groupB + 1];
  auto meetY = [e](int x, int y) {
    return e[x].lowerY <= e[y].upperY && e[y].lowerY <= e[x].upperY;
  };
  while (i < endA && k < endB) {
    if (e[i].lowerX <= e[k].lowerX) {
      for (int n = k; n < endB && e[n].lowerX <= e[i].upperX; ++n)
        if (meetY(i, n)) pair(e[i].box, e[n].box);
      ++i;
    } else {
      for (int n = i; n < endA && e[n].lowerX <= e[k].upperX; ++n)
        if (meetY(n, k)) pair(e[n].box, e[k].box);
      ++k;
    }
  }
}

namespace {
// Insertion sort while the order is nearly right; past a few moves a piece, a full sort.
void SortNearlySorted(std::vector<uint64_t>& v) {
  size_t budget = 4 * v.size() + 16;
  for (size_t i = 1; i < v.size(); ++i) {
    uint64_t x = v[i];
    size_t k = i;
    for (; k > 0 && v[k - 1] > x; --k) {
      if (budget-- == 0) {
        v[k] = x;
        std::sort(v.begin(), v.end());
        return;
      }
      v[k] = v[k - 1];
    }
    v[k] = x;
  }
}
}  // namespace

void PhysicsSystem::GatherProxies() {
  // Against whatever stood still; a solid mover looks only for triggers, so where every
  // trigger moved too there is nothing to look for.
  stillTriggers_ = sensorFixtures_ > moverSensors_;
  swept_.clear();
  reach_.clear();
  for (Mover& m : movers_) {
    b2Body* b = m.rb->body_;
    m.to = b->GetTransform();
    m.piece = swept_.size();
    m.looks = false;
    // Where each piece may be during the step: between its boxes at the two ends, and a turn
    // moves none of its points further than its reach times the angle, on each end.
    const bool turned = m.to.q.s != m.from.q.s || m.to.q.c != m.from.q.c;
    const float turn = turned ? std::fabs(b2MulT(m.from.q, m.to.q).GetAngle()) : 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      m.looks |= f->IsSensor() || stillTriggers_;
      b2AABB box = SweptBox(f, m.from, m.to);
      if (f == b->GetFixtureList())
        m.box = box;
      else
        m.box.Combine(box);
      swept_.push_back(box);
      float grow = turn > 0.0f ? 2.0f * Reach(*f->GetShape()) * turn : 0.0f;
      box.lowerBound -= b2Vec2(grow, grow);
      box.upperBound += b2Vec2(grow, grow);
      reach_.push_back(box);
    }
  }
  proxies_.clear();
  boxes_.clear();
  auto finite = [](const b2AABB& box) {
    return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) &&
           std::isfinite(box.upperBound.x) && std::isfinite(box.upperBound.y);
  };
  // Every piece of a body off the movers (or a still one), and the body's box around them all:
  // the sweeps sort and pass the bodies, and look at the pieces of those whose boxes meet.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;  // no proxies in Box2D's tree either
    Rigidbody2D* rb = BodyOf(b);
    int mover = rb ? rb->mover_ : -1;
    bool still = b->GetType() != b2_dynamicBody;
    if (!still && mover >= 0) continue;  // a dynamic mover's pieces are its box's business
    bool onStatic = b->GetType() == b2_staticBody;
    const int first = static_cast<int>(proxies_.size());
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* c = ColliderOf(f);
      if (!c || !finite(f->GetAABB(0))) continue;
      Proxy& p = proxies_.emplace_back();
      p.box = f->GetAABB(0);
      p.f = f;
      p.body = b;
      p.mover = mover;
      p.layer = c->layer_;
      p.still = still;
      p.onStatic = onStatic;
      p.looks = still && c->isTrigger_;
    }
    const int count = static_cast<int>(proxies_.size()) - first;
    if (count == 0) continue;
    Box& box = boxes_.emplace_back();
    box.box = proxies_[first].box;
    box.first = first;
    box.count = count;
    box.mover = mover;
    box.group = proxies_[first].layer;
    box.still = still;
    box.onStatic = onStatic;
    for (int i = first; i < first + count; ++i) {
      const Proxy& p = proxies_[i];
      box.box.Combine(p.box);
      box.looks |= p.looks;
      if (p.layer != box.group) box.group = kMixedBodies;
    }
  }
  moverMasks_.clear();
  moverLayers_.clear();
  uint32_t mixedMask = 0;  // the layers the mixed movers' pieces meet
  for (size_t i = 0; i < movers_.size(); ++i) {
    uint32_t mask = 0, layers = 0;
    int layer = -1;
    bool mixed = false;
    for (b2Fixture* f = movers_[i].rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      int l = ColliderOf(f)->layer_;
      mask |= matrix_[l];
      layers |= 1u << l;
      mixed |= layer >= 0 && l != layer;
      layer = l;
    }
    moverMasks_.push_back(mask);
    moverLayers_.push_back(layers);
    if (movers_[i].looks && finite(movers_[i].box)) {
      Box& box = boxes_.emplace_back();
      box.box = movers_[i].box;
      box.mover = static_cast<int>(i);
      box.group = mixed ? kMixedMovers : kMoversOn + layer;
      if (mixed) mixedMask |= mask;
    }
  }
  // By group, then by left edge (the float's bits made to sort as the float does), then by
  // place in boxes_ (20 bits: far more bodies than Box2D steps in a frame). The keys are all
  // different, so any sort puts them in the one order. Most boxes are where they were in the
  // last step's order, which is taken as the start when the number of boxes holds: then a few
  // moves put it right.
  constexpr uint64_t kIndexBits = 20, kIndexMask = (uint64_t(1) << kIndexBits) - 1;
  const size_t count = std::min<size_t>(boxes_.size(), kIndexMask + 1);
  auto key = [this](size_t i) {
    uint32_t x;
    std::memcpy(&x, &boxes_[i].box.lowerBound.x, sizeof x);
    x = (x & 0x80000000u) ? ~x : x | 0x80000000u;
    return uint64_t(boxes_[i].group) << (32 + kIndexBits) | uint64_t(x) << kIndexBits | i;
  };
  if (keys_.size() == count) {
    for (uint64_t& k : keys_) k = key(k & kIndexMask);
    SortNearlySorted(keys_);
  } else {
    keys_.clear();
    for (size_t i = 0; i < count; ++i) keys_.push_back(key(i));
    std::sort(keys_.begin(), keys_.end());
  }
  assert(std::is_sorted(keys_.begin(), keys_.end()));
  edges_.clear();
  std::fill(std::begin(groupBegin_), std::end(groupBegin_), 0);
  for (uint64_t key : keys_) {
    const int i = static_cast<int>(key & kIndexMask);
    const Box& b = boxes_[i];
    edges_.push_back(
        {b.box.lowerBound.x, b.box.upperBound.x, b.box.lowerBound.y, b.box.upperBound.y, i});
    ++groupBegin_[b.group + 1];
  }
  for (int g = 1; g <= kGroups; ++g) groupBegin_[g] += groupBegin_[g - 1];
  stillPairs_.clear();
  reached_.clear();
  auto empty = [this](int g) { return groupBegin_[g] == groupBegin_[g + 1]; };
  // Two still bodies, one of them with a trigger, not both static: their pieces whose boxes
  // meet (as b2TestOverlap has it) on layers that collide.
  auto still = [this](int i, int k) {
    const Box& a = boxes_[i];
    const Box& b = boxes_[k];
    if (!a.still || !b.still || !(a.looks || b.looks) || (a.onStatic && b.onStatic)) return;
    for (int x = a.first; x < a.first + a.count; ++x)
      for (int y = b.first; y < b.first + b.count; ++y) {
        const Proxy& p = proxies_[x];
        const Proxy& q = proxies_[y];
        if ((p.looks || q.looks) && LayersCollide(p.layer, q.layer) && b2TestOverlap(p.box, q.box))
          stillPairs_.push_back({x, y});
      }
  };
  // A mover's box, and the pieces of a body off every mover in it on a layer one of the
  // mover's pieces meets.
  auto reach = [this](int box, int k) {
    const Box& m = boxes_[box];
    const Box& b = boxes_[k];
    if (b.mover >= 0) return;
    for (int y = b.first; y < b.first + b.count; ++y) {
      const Proxy& q = proxies_[y];
      if (((moverMasks_[m.mover] >> q.layer) & 1u) && b2TestOverlap(m.box, q.box))
        reached_.push_back({m.mover, y});
    }
  };
  for (int a = 0; a <= kMixedBodies; ++a) {
    if (a == kLayerCount) a = kMixedBodies;  // past the layers, to the bodies of several
    if (empty(a)) continue;
    const bool mixed = a == kMixedBodies;
    for (int b = a; b < kLayerCount; ++b) {
      if (empty(b) || !LayersCollide(a, b)) continue;
      if (a == b)
        SweepWithin(a, still);
      else
        SweepAcross(a, b, still);
    }
    if (mixed) {
      SweepWithin(a, still);
      for (int b = 0; b < kLayerCount; ++b)
        if (!empty(b)) SweepAcross(b, a, still);
    }
    for (int b = 0; b < kLayerCount; ++b)
      if (!empty(kMoversOn + b) && (mixed || LayersCollide(a, b)))
        SweepAcross(kMoversOn + b, a, reach);
    if (!empty(kMixedMovers) && (mixed || ((mixedMask >> a) & 1u)))
      SweepAcross(kMixedMovers, a, reach);
  }
}

void PhysicsSystem::SweepMovers() {
  // Box2D sweeps bullets against solid bodies only, and finds trigger overlaps only where a
  // step ends: two fast bodies, or a fast body and a thin trigger, can cross each other
  // between two steps and never touch. Such crossings count as an enter and an exit.
  crossed_.clear();
  // Each piece of a mover checks what stood in its box, and skips the sweep of the shapes
  // where their boxes show they cannot meet.
  for (auto [mover, other] : reached_) {
    const Mover& m = movers_[mover];
    Proxy& g = proxies_[other];
    const b2Transform& gx = g.body->GetTransform();
    size_t i = m.piece;
    for (b2Fixture* f = m.rb->body_->GetFixtureList(); f; f = f->GetNext(), ++i) {
      if (!f->IsSensor() && !stillTriggers_) continue;
      if (!b2TestOverlap(swept_[i], g.box) || !Sweepable(f, g.f)) continue;
      if (Apart(reach_[i], Tight(g))) continue;
      if (MetInBetween(f->GetShape(), m.from, m.to, g.f->GetShape(), gx, gx))
        crossed_.push_back({f, g.f});
    }
  }
  // Movers against each other, by their motion relative to each other; in order along x, so
  // only neighbours are looked at.
  order_.clear();
  for (size_t i = 0; i < movers_.size(); ++i) order_.push_back(static_cast<int>(i));
  std::sort(order_.begin(), order_.end(), [this](int a, int b) {
    return movers_[a].box.lowerBound.x < movers_[b].box.lowerBound.x;
  });
  for (size_t i = 0; i < order_.size(); ++i) {
    const Mover& m = movers_[order_[i]];
    for (size_t k = i + 1; k < order_.size(); ++k) {
      const Mover& n = movers_[order_[k]];
      if (n.box.lowerBound.x > m.box.upperBound.x) break;
      // Movers whose layers never meet (an animated fighter's own parts) are passed at once.
      if (!(moverMasks_[order_[i]] & moverLayers_[order_[k]]) || !b2TestOverlap(m.box, n.box))
        continue;
      size_t pf = m.piece;
      for (b2Fixture* f = m.rb->body_->GetFixtureList(); f; f = f->GetNext(), ++pf) {
        size_t pg = n.piece;
        for (b2Fixture* g = n.rb->body_->GetFixtureList(); g; g = g->GetNext(), ++pg) {
          if (!b2TestOverlap(swept_[pf], swept_[pg]) || !Sweepable(f, g)) continue;
          if (MetInBetween(f->GetShape(), m.from, m.to, g->GetShape(), n.from, n.to))
            crossed_.push_back({f, g});
        }
      }
    }
  }
  for (const Mover& m : movers_) m.rb->mover_ = -1;
  movers_.clear();
  // Colliders of several pieces cross each other once.
  auto key = [](const std::pair<b2Fixture*, b2Fixture*>& p) {
    uint64_t a = ColliderOf(p.first)->serial_, b = ColliderOf(p.second)->serial_;
    return std::pair(std::min(a, b), std::max(a, b));
  };
  std::sort(crossed_.begin(), crossed_.end(),
            [&](const auto& x, const auto& y) { return key(x) < key(y); });
  for (size_t i = 0; i < crossed_.size(); ++i) {
    if (i > 0 && key(crossed_[i - 1]) == key(crossed_[i])) continue;
    Touch(crossed_[i].first, crossed_[i].second, true, nullptr);
    Touch(crossed_[i].first, crossed_[i].second, false, nullptr);
  }
}

}  // namespace engine
