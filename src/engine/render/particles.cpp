#include "engine/render/particles.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
constexpr float kGravity = 9.8f;
constexpr float kPrewarmStep = 1.0f / 30.0f;

// Geometry of the system being drawn; drawing goes one system at a time, so every system
// shares it. It grows to the largest system once and is reused from then on.
std::vector<SDL_Vertex>& Vertices() {
  static std::vector<SDL_Vertex> v;
  return v;
}
// Each quad is two triangles over four vertices: the second quad gets 4, 5, 6 and 4, 6, 7. The
// list only grows, and a later call that grows it invalidates spans returned earlier.
std::span<const int> QuadIndices(size_t quads) {
  static std::vector<int> idx;
  while (idx.size() < quads * 6) {
    int b = int(idx.size() / 6) * 4;
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  return {idx.data(), quads * 6};
}

// The geometric mean of both axis scales, so quads keep their proportions: 4 and 1 give 2. The
// absolute value keeps a mirrored axis from putting a negative number under the root.
float UniformScale(const Transform& t) {
  Vec2 s = t.lossyScale();
  return std::sqrt(std::fabs(s.x * s.y));
}

// A soft dot: discs of falling alpha laid over each other, so the edge fades like a glow.
void SoftDisc(Bitmap& b, Vec2 c, float r, float alpha, int layers) {
  for (int i = 0; i < layers; ++i) {
    // Dividing by layers + 1 keeps the innermost disc from shrinking to nothing: seven layers run
    // from r down to r / 4.
    float k = r * (1.0f - float(i) / float(layers + 1));
    b.FillCircle(c, k, Paint::Radial(c, k, Color{1, 1, 1, alpha}, Color{1, 1, 1, 0}));
  }
}

Bitmap MakeSoft() {
  Bitmap b(64, 64);
  SoftDisc(b, {32, 32}, 31, 0.35f, 7);
  return b;
}

Bitmap MakeSpark() {
  Bitmap b(64, 16);
  for (float k : {1.0f, 0.8f, 0.6f, 0.42f, 0.26f})
    b.FillEllipse({32, 8}, {30 * k, 6.5f * k}, Color{1, 1, 1, 0.32f});
  b.FillEllipse({36, 8}, {12, 1.6f}, Color{1, 1, 1, 1});
  return b;
}

Bitmap MakeShard() {
  Bitmap b(40, 64);
  const Vec2 outline[] = {{20, 2}, {33, 22}, {26, 61}, {11, 45}, {6, 19}};
  b.FillPolygon(outline, Paint::Linear({6, 10}, Color{1, 1, 1, 0.95f}, {33, 55},
                                       Color{0.72f, 0.72f, 0.76f, 0.9f}));
  // A lit facet and a bright edge make it read as a hard, glassy piece.
  const Vec2 facet[] = {{20, 2}, {33, 22}, {21, 30}};
  b.FillPolygon(facet, Color{1, 1, 1, 1});
  b.StrokePolygon(outline, 1.2f, Color{1, 1, 1, 0.9f});
  return b;
}

Bitmap MakeSmoke() {
  Bitmap b(64, 64);
  struct Lobe {
    Vec2 c;
    float r;
  };
  const Lobe lobes[] = {{{32, 36}, 20}, {{20, 30}, 14}, {{44, 28}, 15},
                        {{30, 20}, 14}, {{42, 42}, 12}, {{22, 44}, 12}};
  for (const Lobe& l : lobes) {
    // Lit from above: each lobe is lighter towards its top.
    Vec2 hi = l.c + Vec2{-0.25f * l.r, -0.35f * l.r};
    b.FillCircle(
        l.c, l.r,
        Paint::Radial(hi, l.r * 1.25f, Color{1, 1, 1, 0.55f}, Color{0.8f, 0.8f, 0.82f, 0}));
  }
  return b;
}

Bitmap MakeGlint() {
  Bitmap b(64, 64);
  for (float k : {1.0f, 0.7f, 0.45f}) {
    b.FillEllipse({32, 32}, {30 * k, 2.6f * k + 0.6f}, Color{1, 1, 1, 0.45f});
    b.FillEllipse({32, 32}, {2.6f * k + 0.6f, 30 * k}, Color{1, 1, 1, 0.45f});
  }
  SoftDisc(b, {32, 32}, 12, 0.4f, 4);
  return b;
}

Bitmap MakeRing() {
  Bitmap b(64, 64);
  // All strokes share one radius, so the translucent coats pile up on the centre line and thin out
  // to both sides.
  for (float w : {9.0f, 6.0f, 3.5f, 2.0f}) b.StrokeCircle({32, 32}, 25, w, Color{1, 1, 1, 0.3f});
  return b;
}
}  // namespace

// ---- curves ------------------------------------------------------------------------------

namespace detail {
namespace {
float LerpKey(float a, float b, float t) { return mathf::Lerp(a, b, t); }
Color LerpKey(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
}  // namespace

template <class V>
Keys<V>::Keys(std::initializer_list<std::pair<float, V>> keys) {
  for (const auto& k : keys) {
    // The cut comes before the sort, so the eight keys kept are the first ones listed, not the
    // earliest in time.
    if (count_ == kMaxKeys) break;
    keys_[count_++] = k;
  }
  // A stable sort keeps keys of equal time in the order given, which allows a jump: (0, 1), (0.5,
  // 1), (0.5, 0) is 1 below 0.5 and 0 from there on.
  std::stable_sort(keys_.begin(), keys_.begin() + count_,
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

template <class V>
V Keys<V>::At(float t, V none) const {
  if (count_ == 0) return none;
  if (t <= keys_[0].first) return keys_[0].second;
  // The first key later than t ends the segment that holds it. With keys (0, 2) and (1, 4), t =
  // 0.25 gives 2.5.
  for (int i = 1; i < count_; ++i)
    if (t < keys_[i].first) {
      const auto& a = keys_[i - 1];
      const auto& b = keys_[i];
      float span = b.first - a.first;
      return span > 0.0f ? LerpKey(a.second, b.second, (t - a.first) / span) : b.second;
    }
  return keys_[count_ - 1].second;
}

// The template bodies are in this source file, so both value types must be instantiated here for
// other files to link.
template class Keys<float>;
template class Keys<Color>;
}  // namespace detail

// ---- control -----------------------------------------------------------------------------

template <class F>
void ParticleSystem::ForEachBelow(F&& f) {
  // The const walk does the work; this wrapper only hands the systems on as mutable, for callers
  // that began with a mutable one.
  static_cast<const ParticleSystem*>(this)->ForEachBelow(
      [&](const ParticleSystem& ps) { f(const_cast<ParticleSystem&>(ps)); });
}

template <class F>
void ParticleSystem::ForEachBelow(F&& f) const {
  // Walks the tree by hand: no list is made, so it costs no allocation.
  struct Walk {
    // Visits the object's own systems first, then its children depth first, without asking whether
    // an object is active.
    static void Visit(const GameObject& obj, F& f) {
      for (const auto& c : obj.components())
        if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) f(*ps);
      for (const Transform* child : obj.transform().children()) Visit(child->gameObject(), f);
    }
  };
  Walk::Visit(gameObject(), f);
}

// Particles still alive from an earlier play are kept and go on ageing beside the new ones.
void ParticleSystem::Restart() {
  playing_ = true;
  emitting_ = true;
  fresh_ = true;
  stopPending_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  // One draw from the game's generator per play: a seed and a script replay the same run.
  rng_ = Random::Generator()() | 1u;
}

void ParticleSystem::Play(bool withChildren) {
  auto play = [](ParticleSystem& ps) {
    // A system whose cycle has ended while its last particles still fly is not emitting, so it
    // does restart.
    if (!ps.isEmitting()) ps.Restart();
  };
  if (withChildren)
    ForEachBelow(play);
  else
    play(*this);
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior how) {
  auto stop = [how](ParticleSystem& ps) {
    // stopPending_ stays set, so a later Step still runs the stop action once the remaining
    // particles are gone.
    ps.playing_ = ps.emitting_ = false;
    if (how == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  };
  if (withChildren)
    ForEachBelow(stop);
  else
    stop(*this);
}

void ParticleSystem::Clear(bool withChildren) {
  auto clear = [](ParticleSystem& ps) { ps.particles_.clear(); };
  if (withChildren)
    ForEachBelow(clear);
  else
    clear(*this);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return playing_ || !particles_.empty();
  bool alive = false;
  // The walk already reaches this system and all below it, so each is asked about itself alone.
  ForEachBelow([&alive](const ParticleSystem& ps) { alive |= ps.IsAlive(false); });
  return alive;
}

void ParticleSystem::Emit(int count) {
  // A step of zero length gives Spawn the current origin and acceleration without passing any
  // time. Particles beyond the pool's limit are dropped there.
  BeginStep(0.0f);
  for (int i = 0; i < count; ++i) Spawn(0.0f);
}

void ParticleSystem::Simulate(float dt) {
  // Long spans are cut into short steps so motion and emission stay fine-grained: 0.05 s becomes
  // 1/30 and 1/60. The threshold ignores rounding leftovers.
  while (dt > 1e-6f) {
    float step = std::min(dt, kPrewarmStep);
    Step(step);
    dt -= step;
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  particles_.clear();
  Reserve();  // with the system (a pool's instance goes live as it is made), not at its first
              // emission
  hasLastOrigin_ = false;
  playing_ = emitting_ = stopPending_ = false;
  if (main.playOnEnable) Restart();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  particles_.clear();
  playing_ = emitting_ = stopPending_ = false;
}

void ParticleSystem::LateUpdate() {
  Step(main.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// ---- simulation --------------------------------------------------------------------------

void ParticleSystem::Reserve() {
  size_t cap = size_t(std::max(main.maxParticles, 0));
  // Reserving the whole pool once means push_back in Spawn does not reallocate until maxParticles
  // is raised.
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

uint32_t ParticleSystem::NextRandom() {
  // xorshift64*: small, fast and the same everywhere.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The upper half of the product is returned. A zero state would yield zeros forever; Restart
  // sets the lowest bit to rule that out, and the shifts never turn a nonzero state into zero.
  return uint32_t((rng_ * 2685821657736338717ull) >> 32);
}

float ParticleSystem::Rand(float lo, float hi) {
  // A constant consumes no random number, so turning one into a real range shifts every later draw
  // of the same play.
  if (lo == hi) return lo;
  // The divisor is the largest 32-bit value, so the top draw reaches hi itself.
  return lo + (hi - lo) * float(double(NextRandom()) / 4294967295.0);
}

void ParticleSystem::BeginStep(float dt) {
  const Transform& t = transform();
  step_.dt = dt;
  step_.origin = t.position();
  step_.from = hasLastOrigin_ ? lastOrigin_ : step_.origin;
  Vec2 accel = Vec2{0, -kGravity * main.gravityModifier} + overLife.force;
  // Acceleration is a direction, so it is converted as the difference of two points, which cancels
  // the system's position.
  if (main.space == ParticleSimulationSpace::Local)
    accel = t.InverseTransformPoint(step_.origin + accel) - t.InverseTransformPoint(step_.origin);
  step_.accel = accel;
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0.0f) return;
  // A stopped and empty system costs nothing more, unless its stop action is still due.
  if (!playing_ && particles_.empty() && !stopPending_) return;
  if (fresh_) {
    // Cleared before Simulate, which calls Step again and would otherwise prewarm without end.
    fresh_ = false;
    delayLeft_ = std::max(main.startDelay, 0.0f);
    if (main.loop && main.prewarm) {
      // Covers a full cycle and the longest lifetime, so the population has settled: a duration of
      // 1 and lifetimes up to 3 warm up for 3 seconds.
      float warm = std::max(main.duration, main.startLifetime.max);
      delayLeft_ = 0.0f;
      Simulate(warm);
    }
  }
  BeginStep(dt);
  // The exponential makes drag independent of the frame rate: two steps of 1/60 slow a particle as
  // much as one of 1/30.
  const float damp = overLife.drag > 0.0f ? std::exp(-overLife.drag * dt) : 1.0f;
  const Vec2 dv = step_.accel * dt;
  // Age and move; the dead are dropped in place, keeping birth order (oldest drawn first).
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + dv) * damp;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    // kept never passes i, so a write cannot overwrite a particle that has yet to be read.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (playing_ && emitting_) {
    float emitDt = dt;
    if (delayLeft_ > 0.0f) {
      delayLeft_ -= dt;
      // When the delay runs out inside a step, only the remainder emits: with 0.01 left and dt
      // 0.03, delayLeft_ becomes -0.02 and emission covers 0.01 to 0.03.
      emitDt = delayLeft_ > 0.0f ? 0.0f : -delayLeft_;
      delayLeft_ = std::max(delayLeft_, 0.0f);
    }
    if (emitDt > 0.0f) EmitOver(dt - emitDt, dt);
  }
  // After a non-looping cycle the system counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
  lastOrigin_ = step_.origin;
  hasLastOrigin_ = true;

  // Returning early below leaves stopPending_ set, which also gets the next Step past its idle
  // check to ask again.
  if (stopPending_ && !playing_ && particles_.empty()) {
    // The whole effect is done only when every system below has finished too.
    if (main.stopAction != ParticleStopAction::None && IsAlive(true)) return;
    stopPending_ = false;
    switch (main.stopAction) {
      case ParticleStopAction::None:
        break;
      case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
      case ParticleStopAction::Destroy:
        World::Get().Destroy(&gameObject());
        break;
    }
  }
}

// Emits over the part [from, to) of this step, in seconds from its start, wrapping a looping
// cycle as often as needed.
void ParticleSystem::EmitOver(float from, float to) {
  // The lower bound guarantees progress: a looping cycle of no length would never move from
  // forward.
  const float duration = std::max(main.duration, 0.01f);
  while (from < to) {
    // With duration 1, time_ 0.9 and a step of 0.2, the first pass covers cycle time 0.9 to 1.0
    // and the second 0 to 0.1.
    float cycleEnd = from + (duration - time_);  // step time at which this cycle ends
    float segEnd = std::min(to, cycleEnd);
    float c0 = time_, c1 = time_ + (segEnd - from);
    // Bursts: each firing whose cycle time lies in [c0, c1).
    for (const ParticleBurst& b : emission.bursts) {
      int kMin = 0;
      // Skips firings before this segment: time 0.2, interval 0.5 and c0 1.0 give ceil(1.6) = 2,
      // the firing at 1.2.
      if (b.interval > 0.0f && c0 > b.time) kMin = int(std::ceil((c0 - b.time) / b.interval));
      for (int k = kMin;; ++k) {
        if (b.cycles > 0 && k >= b.cycles) break;
        if (k > 0 && b.interval <= 0.0f) break;
        float at = b.time + float(k) * b.interval;
        if (at >= c1) break;
        // Catches a single burst that fired in an earlier step. The half-open range makes a firing
        // on a boundary count once.
        if (at < c0) continue;
        int lo = std::max(b.minCount, 0), hi = std::max(b.maxCount, lo);
        // Both ends are included: 3 to 5 adds a remainder of 0, 1 or 2 to 3.
        int n = lo + (hi > lo ? int(NextRandom() % uint32_t(hi - lo + 1)) : 0);
        float born = from + (at - c0);
        for (int i = 0; i < n; ++i) Spawn(step_.dt - born);
      }
    }
    // The rate: a particle each time the running count passes a whole number.
    float rate = std::max(emission.rateOverTime, 0.0f);
    if (rate > 0.0f) {
      float carry = rateCarry_;
      // With carry 0.5, rate 100 and 0.03 seconds the total is 3.5: three births at 0.005, 0.015
      // and 0.025, and 0.5 carried over. The carry also survives the wrap of a loop, so the stream
      // has no gap there.
      float total = carry + rate * (segEnd - from);
      int n = int(total);
      for (int i = 0; i < n; ++i) {
        float born = from + (float(i + 1) - carry) / rate;
        Spawn(step_.dt - born);
      }
      rateCarry_ = total - float(n);
    }
    if (to < cycleEnd) {
      time_ = c1;
      return;
    }
    // Ending here only stops emission; Step turns playing_ off later.
    if (!main.loop) {
      time_ = duration;
      emitting_ = false;
      return;
    }
    time_ = 0.0f;
    from = segEnd;
  }
}

// age is how long the particle has already lived by the end of the step, so an older one was born
// earlier in it.
void ParticleSystem::Spawn(float age) {
  if (int(particles_.size()) >= main.maxParticles) return;
  Reserve();
  Particle p;
  p.lifetime = Rand(main.startLifetime);
  if (p.lifetime <= age) return;  // born and gone within the step
  // Where and whither, in the system's own frame.
  Vec2 local = shape.offset;
  Vec2 rim{};
  if (shape.radius > 0.0f) {
    float a = Rand(0.0f, 360.0f);
    // The square root spreads births evenly over the area; a plain draw would crowd them at the
    // centre.
    float r = shape.edgeOnly ? shape.radius : shape.radius * std::sqrt(Rand(0.0f, 1.0f));
    Vec2 d = Vec2::FromAngleDeg(a);
    rim = {d.x * r * shape.scale.x, d.y * r * shape.scale.y};
    local += rim;
  }
  Vec2 dir;
  // Outward uses the rim without the offset, so it points away from the circle's own centre; at
  // that centre a random direction is drawn. A cone of angle 90 and spread 30 covers 75 to 105
  // degrees.
  if (shape.outward)
    dir = rim.SqrLength() > 1e-10f ? rim.Normalized() : Vec2::FromAngleDeg(Rand(0.0f, 360.0f));
  else
    dir = Vec2::FromAngleDeg(shape.angle +
                             (shape.spread > 0 ? Rand(-0.5f, 0.5f) * shape.spread : 0.0f));
  float speed = Rand(main.startSpeed);
  p.startSize = Rand(main.startSize);
  p.rotation = Rand(main.startRotation);
  p.angularVelocity = Rand(main.angularVelocity);
  p.startColor = main.startColor == main.startColor2
                     ? main.startColor
                     : Color::Lerp(main.startColor, main.startColor2, Rand(0.0f, 1.0f));
  if (main.space == ParticleSimulationSpace::World) {
    const Transform& t = transform();
    // A moving emitter lays its particles along its path over the step, not in clumps.
    float when = step_.dt > 0.0f ? mathf::Clamp01(1.0f - age / step_.dt) : 1.0f;
    Vec2 emitter = Vec2::Lerp(step_.from, step_.origin, when);
    // TransformPoint works from the present place, so the difference moves the birth back along
    // the path.
    p.position = t.TransformPoint(local) + (emitter - step_.origin);
    p.velocity = (t.TransformPoint(dir) - step_.origin) * speed;
    p.startSize *= UniformScale(t);
    p.rotation += t.rotation();
  } else {
    p.position = local;
    p.velocity = dir * speed;
  }
  // The part of the step it has already lived.
  p.age = age;
  // Step moves particles before it emits, so newcomers must catch up here, in the same order:
  // acceleration, drag, then position.
  if (age > 0.0f) {
    p.velocity += step_.accel * age;
    if (overLife.drag > 0.0f) p.velocity *= std::exp(-overLife.drag * age);
    p.position += p.velocity * age;
    p.rotation += p.angularVelocity * age;
  }
  particles_.push_back(p);
}

// ---- drawing -----------------------------------------------------------------------------

void ParticleSystem::Draw(Graphics& g, const Camera& camera) {
  if (particles_.empty()) return;
  Sprite* sprite = look.sprite ? look.sprite : Texture(ParticleTexture::Soft);
  SDL_Texture* tex = sprite ? g.TextureOf(*sprite) : nullptr;
  if (!tex) return;
  const Transform& t = transform();
  const bool local = main.space == ParticleSimulationSpace::Local;
  const Vec2 origin = t.position();
  const float localScale = local ? UniformScale(t) : 1.0f;
  const float localTurn = local ? t.rotation() : 0.0f;
  const float ppu = camera.pixelsPerUnit();
  const ScreenRect vp = Screen::viewport();
  std::vector<SDL_Vertex>& verts = Vertices();
  verts.clear();
  for (const Particle& p : particles_) {
    float life = p.life();
    Color c = p.startColor * overLife.color.Evaluate(life);
    float size = p.startSize * overLife.size.Evaluate(life) * localScale;
    // Invisible particles are skipped before the costlier transforms.
    if (c.a <= 0.002f || size <= 0.0f) continue;
    Vec2 pos = local ? t.TransformPoint(p.position) : p.position;
    Vec2 s = camera.WorldToScreenPoint(pos);
    // Half extents along the quad's own axes (u across, v up), in pixels.
    float hu = 0.5f * size * look.aspect * ppu, hv = 0.5f * size * ppu;
    float angle = p.rotation + localTurn;
    if (look.mode == ParticleRenderMode::Stretched) {
      Vec2 vel = local ? t.TransformPoint(p.velocity) - origin : p.velocity;
      float speed = vel.Length();
      // A particle almost at rest has no usable heading and keeps its own rotation.
      if (speed > 1e-5f) angle = vel.AngleDeg();
      // Size 0.2, lengthScale 1, speed 10 and speedScale 0.05 make a streak 0.2 + 0.5 = 0.7 units
      // long.
      hu = 0.5f * (size * look.lengthScale + speed * look.speedScale) * ppu;
    }
    // Slightly more than the square root of 2, so this radius covers the corners at any angle and
    // no visible quad is culled.
    float reach = std::max(hu, hv) * 1.415f;
    if (s.x + reach < vp.x || s.x - reach > vp.x + vp.w || s.y + reach < vp.y ||
        s.y - reach > vp.y + vp.h)
      continue;
    // Screen y runs down, so a counter-clockwise turn in the world is clockwise here.
    float cs = std::cos(angle * kDeg2Rad), sn = std::sin(angle * kDeg2Rad);
    Vec2 u{cs * hu, -sn * hu};
    Vec2 v{-sn * hv, -cs * hv};
    Rgba8 k = ToRgba8(c);
    SDL_Color col{k.r, k.g, k.b, k.a};
    // Corners run bottom left, bottom right, top right, top left in the quad's own axes, as
    // QuadIndices expects. Texture v is 1 at the bottom because image rows run downwards.
    verts.push_back({{s.x - u.x - v.x, s.y - u.y - v.y}, col, {0, 1}});
    verts.push_back({{s.x + u.x - v.x, s.y + u.y - v.y}, col, {1, 1}});
    verts.push_back({{s.x + u.x + v.x, s.y + u.y + v.y}, col, {1, 0}});
    verts.push_back({{s.x - u.x + v.x, s.y - u.y + v.y}, col, {0, 0}});
  }
  if (verts.empty()) return;
  SDL_BlendMode before = SDL_BLENDMODE_BLEND;
  const bool additive = look.blend == ParticleBlend::Additive;
  if (additive) {
    // Other draws may use the same texture, so its blend mode is saved here and restored after the
    // batch.
    SDL_GetTextureBlendMode(tex, &before);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  }
  g.DrawTriangles(tex, verts, QuadIndices(verts.size() / 4));
  if (additive) SDL_SetTextureBlendMode(tex, before);
  ++batches_;
}

Sprite* ParticleSystem::Texture(ParticleTexture kind) {
  struct Made {
    const char* name;
    Bitmap (*make)();
  };
  // The kind is used as an index, so the rows must follow the order of ParticleTexture.
  static const Made kMade[] = {{"particle/soft", MakeSoft},   {"particle/spark", MakeSpark},
                               {"particle/shard", MakeShard}, {"particle/smoke", MakeSmoke},
                               {"particle/glint", MakeGlint}, {"particle/ring", MakeRing}};
  const Made& m = kMade[int(kind)];
  // The sprite registry serves as the cache: an image is drawn only when its name is not found.
  if (Sprite* s = Sprites::Find(m.name)) return s;
  Bitmap b = m.make();
  b.BleedEdges();
  float pixelsPerUnit = float(b.height());
  return Sprites::Add(m.name, std::move(b), pixelsPerUnit);
}

}  // namespace engine
