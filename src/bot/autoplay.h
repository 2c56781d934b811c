#pragma once
// The autoplay bot: plays a battle through the player's own input path. It presses, drags and
// releases the pointer on the field and clicks the HUD's buttons where they are on screen, as
// the engine's input events a finger makes; it sees only what a player sees (Sight). It picks
// a target, aims at the head or the body with lead for a moving one, and misses by an error
// that grows as its skill falls (1: the best, 0.5: a fair player, 0: wild); now and then it
// holds for a double shot, shoots incoming projectiles down when it can, and spends supports
// when they help. It closes the tutorial, and when the battle has its outcome (won, lost: it
// never continues, or no outcome in 600 s of game time) it writes the battle_result trace line
// and ends the run with its exit code.
#include <array>
#include <optional>
#include <random>

#include "bot/sight.h"
#include "bot/tally.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

class MainCode_Gameplay;

namespace bot {

// The run's exit codes for a battle's outcome.
inline constexpr int kExitWon = 0;
inline constexpr int kExitLost = 3;
inline constexpr int kExitNoResult = 4;

struct AutoplayConfig {
  float skill = 1.0f;            // 0 to 1
  unsigned long long seed = 0;   // the bot's own draws: the same seed, the same battle
  bool quitAtTheEnd = true;      // end the run once the battle has its outcome
  float lingerSeconds = 0.0f;    // real seconds to leave the outcome on screen first
  double gameTimeLimit = 600.0;  // game seconds without an outcome: no result
};

class Autoplay : public engine::Component {
 public:
  explicit Autoplay(AutoplayConfig config);

  // The outcome's exit code, once the battle has one.
  std::optional<int> exitCode() const { return exitCode_; }
  const Tally& tally() const { return tally_.tally(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The exit code the run's bot leaves (none: no outcome, or no bot).
  static std::optional<int> ExitCodeOfRun();
  // Puts a bot on an object that lives through scene changes.
  static Autoplay* Start(AutoplayConfig config);

 private:
  enum class Phase { waiting, aiming, releasing };
  struct Aim {
    int targetId = 0;
    bool head = true;
    bool projectile = false;  // shooting an incoming projectile down
    SeenProjectile seen;      // that projectile, as seen when chosen
    float speed = 30.0f;      // the launch speed wanted
    bool high = false;        // a lob over what stands in the way
    float angleError = 0.0f;  // degrees, drawn once a shot
    float speedError = 0.0f;  // share of the speed
    float leadError = 0.0f;   // share of the seen speed of the target
    float hold = 0.3f;        // seconds from the press to the release
    bool twice = false;       // held for a double shot
    engine::Vec2 press, finger, point, lead;
    float angle = 0.0f;
    float flight = 0.0f;  // seconds from the launch to the point
    float held = 0.0f;
    float settled = 0.0f;  // seconds since the aim last turned to a new target
    int frames = 0;
  };
  enum Support { kSuperArrow, kFreeze, kMoreHp, kShield, kSupports };

  void BeginBattle();
  // The outcome, once there is one; answers true while the battle goes on.
  bool Judge();
  void Finish(int code, const char* result);
  bool TutorialUp();
  void LetGo();
  void Shoot(float dt);
  bool Choose(Aim& aim);
  bool ChooseProjectile(Aim& aim);
  // The fastest launch whose arc reaches the point clear of the ground (low arcs first, then
  // lobs); none when none does.
  struct Launch {
    float speed = 0.0f;
    bool high = false;
  };
  std::optional<Launch> ClearLaunch(engine::Vec2 target) const;
  // Where the finger goes for the aim's current target: answers false once it has gone.
  bool Steer(Aim& aim);
  void Release();
  void ThinkSupports();
  bool Click(const char* objectName);
  // The support's button is there, not empty ("+") and not cooling down (its dark sector).
  bool SupportReady(const char* objectName) const;

  float Uniform();               // 0 to 1
  float Gauss(float deviation);  // mean 0

  AutoplayConfig config_;
  std::mt19937_64 random_;
  Sight sight_;
  TallyKeeper tally_;
  Phase phase_ = Phase::waiting;
  Aim aim_;
  float wait_ = 0.0f;          // game seconds until the next shot is thought of
  double lastRelease_ = -1e9;  // game time of the last release
  // Targets with an arrow on its way to their bare head, until it has arrived.
  struct Awaited {
    int id = 0;
    double until = -1e9;
  };
  std::array<Awaited, 8> awaited_{};
  size_t awaitedNext_ = 0;
  double AwaitedUntil(int id) const;
  // The incoming projectiles already judged worth a shot or not.
  std::array<std::uintptr_t, 16> judged_{};
  size_t judgedNext_ = 0;
  float supportWait_ = 0.0f;  // game seconds until supports are thought of again
  std::array<double, kSupports> supportTried_{};
  bool pointerDown_ = false;
  engine::Vec2 pointer_;
  bool clickHeld_ = false;  // a button was pressed in the last frame: release it now
  engine::Vec2 clickAt_;
  engine::Ref<MainCode_Gameplay> battle_;  // the battle being played (its controller)
  int level_ = 0;
  TheEnumManager::GAME_MODE mode_ = TheEnumManager::GAME_MODE::campain;
  double battleStart_ = 0.0, battleStartReal_ = 0.0;
  float tutorialWait_ = 0.0f;
  std::optional<int> exitCode_;
  float linger_ = 0.0f;
};

}  // namespace bot
