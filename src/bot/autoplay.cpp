#include "bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/main_code_gameplay.h"
#include "battle/the_level.h"
#include "bot/ballistics.h"
#include "combat/fighters/character.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"
#include "flow/the_enum_manager.h"
#include "screens/the_ui_manager.h"

namespace bot {
namespace {
using engine::Vec2;
using KIND = TheEnumManager::KIND_OF_CHARACTER;
using GAME_STATUS = GameManager::GAME_STATUS;
using POP_UP = TheUiManager::POP_UP;

// The drag: the launch speed is 5 + 4.4 x the pull, the pull at most 7 units.
constexpr float kMinSpeed = 5.0f, kSpeedPerPull = 4.4f, kMaxPull = 7.0f, kMinPull = 0.2f;
// From the last aimed frame to the arrow's first step: the release's two frames, the bow's
// 0.1 s and the launch's 0.01 s.
constexpr float kReleaseDelay = 0.15f;
// Where the finger first comes down: this far in front of the archer, along the aim.
constexpr float kPressReach = 1.0f;
// Frames of the pull from the press out to the aim.
constexpr int kDragFrames = 4;
// A hold longer than a second shoots two arrows.
constexpr float kDoubleHold = 1.12f;
// The arrow's shaft reaches this far ahead of its middle along the flight: aim the middle
// this much short of the point to strike it with the front.
constexpr float kTipReach = 0.3f;
// How far above the middle of a head to aim (a head's radius is 0.31 at scale 1): an
// archer's bow arm, held up by its face, takes arrows aimed at the chin.
constexpr float kHeadTop = 0.25f;
// An incoming projectile is a threat when its curve passes this near the archer's body
// (its middle this high over the feet) within the horizon; it is shot at when it gets there
// no sooner than the lead: the aim and the flight to meet it take that long.
constexpr float kBodyHeight = 0.9f, kThreatReach = 1.3f, kThreatHorizon = 2.5f;
constexpr float kInterceptLead = 0.6f;
// Seconds for the bow to follow a new aim, and to judge a target just seen.
constexpr float kSettle = 0.15f;
// After a release: when the bow has taken the shot's aim (a drag before that would change
// it), and when it shoots again (one shot in 0.3 s).
constexpr float kAimTaken = 0.15f;
constexpr double kBowReady = 0.33;

constexpr const char* kSupportButtons[] = {"SupportSuperArrowButton", "SupportFreezeButton",
                                           "SupportMoreHpButton", "SupportShieldButton"};

std::optional<int>& RunExitCode() {
  static std::optional<int> code;
  return code;
}

double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

Vec2 ToScreen(Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->WorldToScreenPoint(world) : world;
}

// The finger's place on the ray from the archer along `dir` that lies `pull` from the press.
Vec2 FingerFor(Vec2 archer, Vec2 press, Vec2 dir, float pull) {
  const Vec2 w = archer - press;
  const float b = Vec2::Dot(w, dir);
  const float t = -b + std::sqrt(std::fmax(0.0f, b * b - w.SqrLength() + pull * pull));
  return archer + dir * std::fmax(t, 0.3f);
}

bool Playing() {
  MainCode_Gameplay* game = MainCode_Gameplay::Instance();
  return game && game->GAME_MANAGER.IsCurrent(GAME_STATUS::playing);
}
}  // namespace

Autoplay::Autoplay(AutoplayConfig config)
    : config_(config), random_(config.seed ^ 0x9e3779b97f4a7c15ull), tally_(*this) {
  config_.skill = std::clamp(config_.skill, 0.0f, 1.0f);
}

std::optional<int> Autoplay::ExitCodeOfRun() { return RunExitCode(); }

Autoplay* Autoplay::Start(AutoplayConfig config) {
  engine::GameObject* obj = engine::CreateObject("Autoplay");
  engine::World::Get().DontDestroyOnLoad(obj);
  auto* bot = obj->AddComponent<Autoplay>(config);
  RunExitCode().reset();
  return bot;
}

void Autoplay::OnEnable() { tally_.Subscribe(); }
void Autoplay::OnDisable() { tally_.Unsubscribe(); }

float Autoplay::Uniform() {
  return static_cast<float>(static_cast<double>(random_() >> 11) * 0x1.0p-53);
}

float Autoplay::Gauss(float deviation) {
  // Box and Muller, from the bot's own draws: the same on every machine.
  const float u = std::fmax(Uniform(), 1e-7f), v = Uniform();
  return deviation * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void Autoplay::Update() {
  if (exitCode_) {
    linger_ -= engine::Time::unscaledDeltaTime();
    if (config_.quitAtTheEnd && linger_ <= 0.0f) engine::World::Get().Quit();
    return;
  }
  if (clickHeld_) {  // the second half of a click
    engine::Input::PushPointerUp(clickAt_);
    clickHeld_ = false;
    return;
  }
  if (!Judge()) return;
  const float dt = engine::Time::deltaTime();
  sight_.Look(dt);
  if (TutorialUp()) return;
  TheUiManager* ui = TheUiManager::Instance();
  Character* archer = Character::Instance();
  if ((ui && ui->isShowing()) || !archer || archer->isDie()) {
    LetGo();  // unseen by the blocked input: it shoots nothing
    return;
  }
  // Won: a release now would still shoot, and the victory waits for arrows in the air. The
  // finger stays down until the popup blocks the input.
  if (!Playing()) return;
  // The archer walks in first; frozen, it shoots nothing.
  if (!archer->bIntroMovingCompleted || archer->IsFreezeActived) return;
  if (phase_ == Phase::waiting) {
    supportWait_ -= dt;
    if (supportWait_ <= 0.0f) {
      // A fair player looks at the supports less often than the best.
      supportWait_ = 0.4f + 0.8f * (1.0f - config_.skill);
      ThinkSupports();
      if (clickHeld_) return;
    }
  }
  Shoot(dt);
}

void Autoplay::BeginBattle() {
  battle_ = engine::Ref<MainCode_Gameplay>(MainCode_Gameplay::Instance());
  // The victory moves the profile on: the battle's own level is the one it opened with.
  level_ = GameMath::CurrentLevel();
  mode_ = GameMath::CurrentGameMode();
  battleStart_ = engine::Time::time();
  battleStartReal_ = engine::Time::unscaledTime();
  tally_.Reset();
  sight_.Forget();
  phase_ = Phase::waiting;
  pointerDown_ = false;
  wait_ = 0.0f;
  supportWait_ = 0.0f;
  supportTried_.fill(-1e9);
  lastRelease_ = -1e9;
  awaited_.fill({});
  judged_.fill(0);
  tutorialWait_ = 0.0f;
}

bool Autoplay::Judge() {
  MainCode_Gameplay* game = MainCode_Gameplay::Instance();
  if (!game) return false;
  if (battle_.get() != game) BeginBattle();
  TheUiManager* ui = TheUiManager::Instance();
  if (ui && ui->isShowing(POP_UP::victory)) {
    Finish(kExitWon, "win");
    return false;
  }
  // Lost: the bot does not continue.
  if (game->GAME_MANAGER.IsCurrent(GAME_STATUS::gameover)) {
    Finish(kExitLost, "loss");
    return false;
  }
  // A battle frozen for good (a popup the bot does not close) counts real time instead.
  if (engine::Time::time() - battleStart_ >= config_.gameTimeLimit ||
      engine::Time::unscaledTime() - battleStartReal_ >= 2.0 * config_.gameTimeLimit) {
    Finish(kExitNoResult, "timeout");
    return false;
  }
  return true;
}

void Autoplay::Finish(int code, const char* result) {
  LetGo();
  exitCode_ = code;
  RunExitCode() = code;
  linger_ = config_.lingerSeconds;
  const Tally& t = tally_.tally();
  const Character* archer = Character::Instance();
  const TheLevel* level = TheLevel::Instance();
  nlohmann::ordered_json supports = nlohmann::ordered_json::object();
  for (size_t i = 0; i < t.supports.size(); ++i)
    supports[std::string(TheEnumManager::ToString(static_cast<TheEnumManager::SUPPORT>(i)))] =
        t.supports[i];
  engine::Trace::Event("battle_result",
                       {{"level", level_},
                        {"mode", std::string(TheEnumManager::ToString(mode_))},
                        {"result", result},
                        {"time", std::round((engine::Time::time() - battleStart_) * 100.0) / 100.0},
                        {"score", level ? level->iPlayerScore : 0},
                        {"hp", archer ? archer->CURRENT_HP() : 0},
                        {"hp_max", archer ? archer->ORIGINAL_HP() : 0},
                        {"shots", t.shots},
                        {"arrows", t.arrows},
                        {"hits", t.hits},
                        {"headshots", t.headshots},
                        {"enemy_shots", t.enemyShots},
                        {"hits_taken", t.hitsTaken},
                        {"supports_used", t.supportsUsed()},
                        {"supports", supports},
                        {"skill", Round3(config_.skill)}});
  engine::Log::Info(engine::Str("Autoplay: ", result, " after ", t.shots, " shots"));
}

bool Autoplay::TutorialUp() {
  TheUiManager* ui = TheUiManager::Instance();
  if (!ui || !ui->isShowing(POP_UP::tutorial)) return false;
  LetGo();
  // A moment to read it, then its button.
  tutorialWait_ += engine::Time::unscaledDeltaTime();
  if (tutorialWait_ >= 0.6f) {
    tutorialWait_ = 0.0f;
    Click("TutorialCloseButton");
  }
  return true;
}

void Autoplay::LetGo() {
  if (pointerDown_) engine::Input::PushPointerUp(pointer_);
  pointerDown_ = false;
  phase_ = Phase::waiting;
}

bool Autoplay::Click(const char* objectName) {
  engine::GameObject* obj = engine::Find(objectName);
  if (!obj) return false;
  std::optional<engine::ScreenRect> rect = engine::ui::ScreenRectOf(*obj);
  if (!rect) return false;
  clickAt_ = rect->center();
  engine::Input::PushPointerMove(clickAt_);
  engine::Input::PushPointerDown(clickAt_);
  clickHeld_ = true;
  return true;
}

bool Autoplay::SupportReady(const char* objectName) const {
  engine::GameObject* obj = engine::Find(objectName);
  if (!obj) return false;
  // The count label shows "+" once none is left; a dark sector over the button drains while
  // it cools down.
  static std::vector<engine::Text*> labels;
  static std::vector<engine::Image*> images;
  labels.reserve(8);
  images.reserve(16);
  obj->GetComponentsInChildren(labels);
  obj->GetComponentsInChildren(images);
  bool ready = true;
  for (const engine::Text* label : labels) ready = ready && label->text() != "+";
  for (const engine::Image* image : images)
    ready = ready && !(image->type() == engine::ImageType::Filled && image->fillAmount() > 0.02f);
  labels.clear();
  images.clear();
  return ready;
}

void Autoplay::ThinkSupports() {
  const Character* archer = Character::Instance();
  if (!archer) return;
  const float hp = archer->FACTOR_HP();
  const auto& enemies = sight_.enemies();
  bool boss = false, soldierAtTheDoor = false;
  for (const SeenEnemy& e : enemies) {
    boss = boss || e.boss;
    if (e.kind == KIND::enemy_soldier && e.body.x < archer->CURRENT_POS().x + 4.5f)
      soldierAtTheDoor = true;
  }
  int threats = 0;
  for (const SeenProjectile& p : sight_.incoming())
    if (p.velocity.x < 0.0f) ++threats;
  std::array<bool, kSupports> wanted{};
  wanted[kMoreHp] = hp < 0.4f;
  wanted[kShield] = hp < 0.55f && (threats >= 2 || soldierAtTheDoor);
  wanted[kFreeze] = enemies.size() >= 4 || soldierAtTheDoor;
  wanted[kSuperArrow] = boss || enemies.size() >= 5;
  const double now = engine::Time::time();
  for (int k : {kMoreHp, kShield, kFreeze, kSuperArrow}) {
    if (!wanted[k] || now - supportTried_[k] < 1.0) continue;
    if (!SupportReady(kSupportButtons[k])) continue;
    supportTried_[k] = now;
    if (Click(kSupportButtons[k])) return;
  }
}

bool Autoplay::Choose(Aim& aim) {
  const Character* archer = Character::Instance();
  const Vec2 at = archer->CURRENT_POS();
  const float skill = config_.skill;
  const SeenEnemy* best = nullptr;
  float bestScore = -1e9f;
  for (const SeenEnemy& e : sight_.enemies()) {
    if (e.head.x <= at.x + 0.5f) continue;  // nothing to shoot behind the bow
    std::optional<Launch> launch = ClearLaunch(e.boss ? e.body : e.head);
    const float distance = (e.head - at).Length();
    float score = 0.0f;
    switch (e.kind) {
      case KIND::enemy_soldier:
        // Walking in, it always strikes once there: the nearer, the sooner.
        score = 60.0f - 4.0f * distance;
        break;
      case KIND::enemy_magic:
        score = 30.0f - distance;
        break;
      default:
        score = 25.0f - distance;
        break;
    }
    if (!e.hat) score += 4.0f;             // one arrow does it
    if (e.boss) score -= 8.0f;             // its guards first
    if (e.watched < 0.15f) score -= 6.0f;  // just come, or just jumped: look first
    // One already has an arrow on its way to its bare head: wait and see.
    if (engine::Time::time() < AwaitedUntil(e.id)) continue;
    if (!launch)
      score -= 40.0f;  // a platform in the way of every arc: the others first
    else if (launch->high)
      score -= 5.0f;
    // A fair player does not always choose the best.
    score += Gauss(12.0f * (1.0f - skill));
    if (score > bestScore) bestScore = score, best = &e;
  }
  if (!best) return false;
  aim = Aim();
  aim.targetId = best->id;
  std::optional<Launch> launch = ClearLaunch(best->boss ? best->body : best->head);
  aim.speed = launch ? launch->speed : 34.0f;
  aim.high = launch && launch->high;
  // The head: a bare one is a kill, a hat falls after a few hits. A less sure hand takes the
  // broad body now and then, unless a shield covers it.
  aim.head = best->shield || Uniform() < 0.45f + 0.55f * skill;
  // A boss's head takes an arrow as its body does: the broad torso then, unless shielded.
  if (best->boss) aim.head = best->shield && !best->hat;
  return true;
}

std::optional<Autoplay::Launch> Autoplay::ClearLaunch(Vec2 target) const {
  const Character* archer = Character::Instance();
  const Vec2 from = archer->LaunchFrom();
  const float step = engine::Time::fixedDeltaTime();
  // The flattest arc first, the quickest to arrive; lobs over what stands in the way after.
  for (Launch launch : {Launch{34.0f, false}, Launch{28.0f, false}, Launch{23.0f, false},
                        Launch{30.0f, true}, Launch{24.0f, true}}) {
    Arc arc = LowArc(from, target, launch.speed, step, launch.high);
    if (arc.reaches && Sight::WayClear(from, arc.angle, launch.speed, arc.flightTime, step))
      return launch;
  }
  return std::nullopt;
}

bool Autoplay::ChooseProjectile(Aim& aim) {
  const Character* archer = Character::Instance();
  const Vec2 at = archer->CURRENT_POS();
  const Vec2 body = at + Vec2{0.0f, kBodyHeight};
  const SeenProjectile* best = nullptr;
  float bestEta = 1e9f;
  for (const SeenProjectile& p : sight_.incoming()) {
    // Seen long enough to judge its curve, and coming down on the archer: when does it pass
    // within reach of the body?
    if (p.watched < 0.1f || p.at.x < at.x + 3.0f) continue;
    float eta = -1.0f;
    for (float t = 0.0f; t <= kThreatHorizon; t += 0.05f)
      if ((p.At(t) - body).Length() < kThreatReach) {
        eta = t;
        break;
      }
    // Time to aim, and to meet it well in front.
    if (eta < kInterceptLead || eta >= bestEta) continue;
    best = &p;
    bestEta = eta;
  }
  if (!best) return false;
  // Decided once a projectile: a fireball is a broad mark; an arrow a thin one, worth the try
  // on a boss's.
  for (std::uintptr_t key : judged_)
    if (key == best->key) return false;
  judged_[judgedNext_++ % judged_.size()] = best->key;
  const float chance = config_.skill * (best->fireball ? 0.85f : best->big ? 0.6f : 0.35f);
  if (Uniform() > chance) return false;
  aim = Aim();
  aim.projectile = true;
  aim.seen = *best;
  aim.speed = 34.0f;
  return true;
}

bool Autoplay::Steer(Aim& aim) {
  Character* archer = Character::Instance();
  const Vec2 at = archer->CURRENT_POS();
  const Vec2 from = archer->LaunchFrom();
  Vec2 target, velocity;
  const float step = engine::Time::fixedDeltaTime();
  const float delay = std::fmax(0.0f, aim.hold - aim.held) + kReleaseDelay;
  if (aim.projectile) {
    // Where it will be when the arrow gets there: the flight time settles in a few rounds.
    Arc arc = LowArc(from, aim.seen.At(aim.held + delay), aim.speed, step);
    for (int i = 0; i < 4; ++i)
      arc = LowArc(from, aim.seen.At(aim.held + delay + arc.flightTime), aim.speed, step);
    target = aim.seen.At(aim.held + delay + arc.flightTime);
    if (target.x < at.x + 1.5f || !arc.reaches) return false;
  } else {
    const SeenEnemy* e = sight_.Find(aim.targetId);
    if (!e) return false;
    target = aim.head ? e->head + Vec2{0.0f, kHeadTop * e->size} : e->body;
    velocity = e->velocity * (1.0f + aim.leadError);
  }
  Lead lead = LeadTarget(from, target, velocity, aim.speed, delay, step, aim.high);
  // Strike the point with the arrow's front, not its middle.
  const Vec2 arrival =
      Vec2{std::cos(lead.arc.angle * 0.01745329f) * aim.speed,
           std::sin(lead.arc.angle * 0.01745329f) * aim.speed - kArrowGravity * lead.arc.flightTime}
          .Normalized();
  const Vec2 point = lead.point - arrival * kTipReach;
  Arc arc = LowArc(from, point, aim.speed, step, aim.high);
  aim.point = lead.point;
  aim.flight = arc.flightTime;
  aim.lead = lead.point - target;
  aim.angle = arc.angle + aim.angleError;
  const Vec2 dir = Vec2::FromAngleDeg(aim.angle);
  const float pull = std::clamp((aim.speed * (1.0f + aim.speedError) - kMinSpeed) / kSpeedPerPull,
                                kMinPull, kMaxPull);
  if (aim.frames == 0) aim.press = at + dir * kPressReach;
  aim.finger = FingerFor(at, aim.press, dir, pull);
  return true;
}

void Autoplay::Shoot(float dt) {
  const float skill = config_.skill, clumsy = 1.0f - skill;
  switch (phase_) {
    case Phase::waiting: {
      wait_ -= dt;
      if (wait_ > 0.0f) return;
      Aim aim;
      if (!ChooseProjectile(aim) && !Choose(aim)) {
        wait_ = 0.1f;
        return;
      }
      // The shot's own errors, drawn once: how far the hand is off.
      aim.angleError = Gauss(0.08f + 6.0f * clumsy * clumsy);
      aim.speedError = Gauss(0.004f + 0.06f * clumsy * clumsy);
      aim.leadError = Gauss(0.05f + 0.6f * clumsy);
      // A less sure hand pulls less far.
      if (!aim.projectile && !aim.high)
        aim.speed = std::fmin(aim.speed, 34.0f - 6.0f * clumsy * Uniform());
      // Now and then a held aim for two arrows, at an archer or a mage that stands still: the
      // second flies higher, wasted on a soldier walking in or on a boss worn down hit by hit.
      const SeenEnemy* target = aim.projectile ? nullptr : sight_.Find(aim.targetId);
      aim.twice = target && !target->boss && target->kind != KIND::enemy_soldier &&
                  target->velocity.Length() < 0.2f && Uniform() < 0.1f;
      aim.hold = aim.twice ? kDoubleHold + 0.1f * Uniform()
                           : 0.1f + 0.08f * Uniform() + clumsy * (0.25f + 0.35f * Uniform());
      aim_ = aim;
      if (!Steer(aim_)) {
        wait_ = 0.1f;
        return;
      }
      pointer_ = ToScreen(aim_.press);
      engine::Input::PushPointerMove(pointer_);
      engine::Input::PushPointerDown(pointer_);
      pointerDown_ = true;
      phase_ = Phase::aiming;
      return;
    }
    case Phase::aiming: {
      aim_.held += dt;
      ++aim_.frames;
      if (!Steer(aim_)) {
        // The target fell or went: another one, held on.
        Aim next;
        if (!Choose(next)) return;  // none in sight: hold on for the next one
        aim_.targetId = next.targetId;
        aim_.head = next.head;
        aim_.speed = next.speed;
        aim_.high = next.high;
        aim_.projectile = false;
        aim_.settled = 0.0f;
        if (!Steer(aim_)) return;
      }
      const float drawn = std::fmin(1.0f, aim_.frames / float(kDragFrames));
      pointer_ = ToScreen(aim_.press + (aim_.finger - aim_.press) * drawn);
      engine::Input::PushPointerMove(pointer_);
      aim_.settled += dt;
      const SeenEnemy* target = aim_.projectile ? nullptr : sight_.Find(aim_.targetId);
      // Released once held as long as meant, the bow has followed a new aim, and the target
      // has been in sight long enough to be judged.
      if (aim_.held >= aim_.hold && aim_.frames >= kDragFrames + 2 &&
          aim_.settled >= kSettle + 0.2f * clumsy && (!target || target->watched >= kSettle) &&
          engine::Time::time() - lastRelease_ >= kBowReady)
        phase_ = Phase::releasing;
      return;
    }
    case Phase::releasing:
      Release();
      // The bow takes the shot's aim 0.1 s after the release: the next press waits for that,
      // and a slower player thinks a while longer.
      wait_ = kAimTaken + 0.03f * Uniform() + clumsy * (0.25f + 0.6f * Uniform());
      return;
  }
}

double Autoplay::AwaitedUntil(int id) const {
  for (const Awaited& a : awaited_)
    if (a.id == id) return a.until;
  return -1e9;
}

void Autoplay::Release() {
  engine::Input::PushPointerUp(pointer_);
  lastRelease_ = engine::Time::time();
  // A bare head struck is a kill: no second arrow for it until this one has arrived.
  if (const SeenEnemy* e = aim_.projectile ? nullptr : sight_.Find(aim_.targetId);
      e && aim_.head && !e->hat && !e->boss) {
    Awaited& slot = awaited_[awaitedNext_++ % awaited_.size()];
    slot = {e->id, lastRelease_ + kReleaseDelay + aim_.flight + 0.1};
  }
  pointerDown_ = false;
  phase_ = Phase::waiting;
  if (!engine::Trace::enabled()) return;
  const SeenEnemy* e = aim_.projectile ? nullptr : sight_.Find(aim_.targetId);
  nlohmann::ordered_json line = {
      {"target_id", e ? nlohmann::ordered_json(e->id) : nlohmann::ordered_json(nullptr)},
      {"kind", aim_.projectile ? std::string("projectile")
               : e             ? std::string(TheEnumManager::ToString(e->kind))
                               : std::string()},
      {"part", aim_.projectile ? "projectile"
               : aim_.head     ? "head"
                               : "body"},
      {"x", Round3(aim_.point.x)},
      {"y", Round3(aim_.point.y)},
      {"lead_x", Round3(aim_.lead.x)},
      {"lead_y", Round3(aim_.lead.y)},
      {"angle", Round3(aim_.angle)},
      {"speed", Round3(aim_.speed * (1.0f + aim_.speedError))},
      {"hold", Round3(aim_.held)},
      {"double", aim_.held > 1.0f}};
  engine::Trace::Event("bot_shot", std::move(line));
}

}  // namespace bot
