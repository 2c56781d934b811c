#pragma once
// Particle systems: bursts and streams of small textured quads (blood, fire, smoke, ice)
// simulated in game time and drawn in sorting order among the sprites. Each system keeps a
// fixed pool of particles, so a playing effect allocates nothing per particle or per frame.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/render.h"

namespace engine {

class Sprite;

// A value drawn at random between two ends, both included; equal ends make a constant.
struct FloatRange {
  float min = 0.0f, max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

namespace detail {
// Up to eight (time, value) keys, sorted, with straight lines between them; flat before the
// first key and after the last.
template <class V>
class Keys {
 public:
  static constexpr int kMaxKeys = 8;
  int keyCount() const { return count_; }

 protected:
  Keys() = default;
  // Keys past the eighth are dropped.
  Keys(std::initializer_list<std::pair<float, V>> keys);
  V At(float t, V none) const;  // none: the value without keys

 private:
  std::array<std::pair<float, V>, kMaxKeys> keys_{};
  int count_ = 0;
};
}  // namespace detail

// A number over a particle's life, 0 at birth to 1 at death; without keys it is 1.
class Curve : public detail::Keys<float> {
 public:
  Curve() = default;
  Curve(std::initializer_list<std::pair<float, float>> keys) : Keys(keys) {}
  static Curve Constant(float v) { return Curve{{0.0f, v}}; }
  static Curve Linear(float from, float to) { return Curve{{0.0f, from}, {1.0f, to}}; }
  float Evaluate(float t) const { return At(t, 1.0f); }
};

// A colour over a particle's life; without keys it is opaque white.
class Gradient : public detail::Keys<Color> {
 public:
  Gradient() = default;
  Gradient(std::initializer_list<std::pair<float, Color>> keys) : Keys(keys) {}
  Color Evaluate(float t) const { return At(t, Color{1, 1, 1, 1}); }
};

// World: particles stay where they were born when the system moves. Local: they ride along.
enum class ParticleSimulationSpace { Local, World };
// What a system does once it has stopped and its particles (and its children's) are gone.
// Disable switches its object off, which returns a pooled effect to its pool.
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// Alpha: see-through over what is behind. Additive: light that brightens it (fire, glints).
enum class ParticleBlend { Alpha, Additive };
// Billboard: an upright (or turned) quad. Stretched: drawn along its velocity (sparks, drops).
enum class ParticleRenderMode { Billboard, Stretched };
// The particle images made by code at start-up: a soft round dot, a streak of light, a sharp
// shard, a cloudy smoke puff, a four-pointed glint and a thin ring.
enum class ParticleTexture { Soft, Spark, Shard, Smoke, Glint, Ring };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle of the system
  int minCount = 0, maxCount = 0;
  int cycles = 1;  // 0 repeats it for as long as the system emits
  float interval = 0.1f;
};

struct Particle {
  Vec2 position;  // in the simulation space
  Vec2 velocity;
  float rotation = 0.0f;  // degrees
  float angularVelocity = 0.0f;
  float startSize = 0.0f;
  Color startColor;
  float age = 0.0f;
  float lifetime = 1.0f;
  float life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }  // 0..1
};

class ParticleSystem : public Renderer {
 public:
  struct Main {
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;
    bool prewarm = false;  // a looping system starts as if it had been running for long
    float startDelay = 0.0f;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{1.0f};       // units a second
    FloatRange startSize{0.2f};        // units
    FloatRange startRotation{0.0f};    // degrees
    FloatRange angularVelocity{0.0f};  // degrees a second
    Color startColor{1, 1, 1, 1};      // each particle's colour lies between these two
    Color startColor2{1, 1, 1, 1};
    float gravityModifier = 0.0f;  // times the world's 9.8 units a second squared, downwards
    ParticleSimulationSpace space = ParticleSimulationSpace::World;
    bool unscaledTime = false;  // real time, for effects that play over a frozen battle
    int maxParticles = 64;      // the pool; emission beyond it is dropped
    bool playOnEnable = true;   // switching the object on replays the system from its start
    ParticleStopAction stopAction = ParticleStopAction::None;
  };
  struct Emission {
    float rateOverTime = 10.0f;         // particles a second while emitting
    std::vector<ParticleBurst> bursts;  // set up once, when the effect is built
  };
  // Where particles are born and where they head, in the system's own frame.
  struct Shape {
    float angle = 90.0f;  // direction of the cone, degrees from +x
    float spread = 0.0f;  // full width of the cone, degrees; 360 is all round
    float radius = 0.0f;  // born inside a circle of this radius (an ellipse with scale)
    Vec2 scale{1.0f, 1.0f};
    bool edgeOnly = false;  // born on the rim rather than inside
    bool outward = false;   // head away from the centre instead of along the cone
    Vec2 offset{};          // centre of the circle
  };
  struct OverLife {
    Gradient color;     // times the start colour
    Curve size;         // times the start size
    float drag = 0.0f;  // share of its speed a particle loses each second
    Vec2 force{};       // units a second squared in the world, beside gravity
  };
  struct Look {
    Sprite* sprite = nullptr;  // none: the soft dot
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleRenderMode mode = ParticleRenderMode::Billboard;
    float aspect = 1.0f;       // width over height of a billboard
    float lengthScale = 1.0f;  // stretched: length over width at rest
    float speedScale = 0.0f;   // stretched: extra length per unit of speed (seconds)
  };

  Main main;
  Emission emission;
  Shape shape;
  OverLife overLife;
  Look look;

  // Starts from the beginning of the cycle (a playing system goes on). With children, every
  // particle system below this object does the same.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior how = ParticleStopBehavior::StopEmitting);
  // Removes every particle at once; a playing system keeps playing.
  void Clear(bool withChildren = true);
  // Emits this many particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by dt seconds (prewarming, tests); frames do this by themselves.
  void Simulate(float dt);

  // Played and not yet stopped: by Stop, or by the end of a non-looping cycle once its
  // particles are gone.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing or holding particles; with children, any system below this object counts too.
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return int(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // The built-in particle images, made on first use.
  static Sprite* Texture(ParticleTexture kind);
  // Geometry batches drawn so far, over every system: one per system and frame.
  static long batchesDrawn() { return batches_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Draw(Graphics& g, const Camera& camera) override;

 private:
  template <class F>
  void ForEachBelow(F&& f);
  template <class F>
  void ForEachBelow(F&& f) const;
  void Restart();
  void Step(float dt);
  void BeginStep(float dt);
  void EmitOver(float from, float to);
  void Spawn(float age);
  void Reserve();
  uint32_t NextRandom();
  float Rand(float lo, float hi);
  float Rand(FloatRange r) { return Rand(r.min, r.max); }

  // What every particle born in this step shares.
  struct StepFrame {
    float dt = 0.0f;
    Vec2 origin{}, from{};  // the system's place now and at the last step
    Vec2 accel{};           // in the simulation space
  };
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  float rateCarry_ = 0.0f;
  uint64_t rng_ = 0x9e3779b97f4a7c15ull;
  Vec2 lastOrigin_{};
  bool hasLastOrigin_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool fresh_ = false;        // played, and its first step (delay, prewarm) is still to come
  bool stopPending_ = false;  // played since the stop action last ran
  StepFrame step_;
  static inline long batches_ = 0;
};

}  // namespace engine
