#pragma once
// Plays a battle as a player does, headless: presses, drags and releases the pointer to aim at
// an enemy's head, taps the buttons of the popups, and reads the run's trace.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "battle/main_code_gameplay.h"
#include "battle/the_level.h"
#include "combat/fighters/body_component.h"
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "content/registry.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/platform_fixture.h"
#include "progression/item_data.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "screens/the_ui_manager.h"
#include "support/aim.h"
#include "support/program.h"

class BattleDriver : public PlatformTest {
 protected:
  using POP_UP = TheUiManager::POP_UP;

  void SetUp() override {
    PlatformTest::SetUp();
    engine::Random::Seed(20261224);
    content::RegisterAll();
    ASSERT_TRUE(progression::StartPersistentManagers());
    trace_ = dir_ / "trace.jsonl";
    ASSERT_TRUE(engine::Trace::Open(trace_));
  }

  // The ad layer on a channel's stand-in, as the program starts it; NONE has no native side and
  // counts a requested video as watched at once.
  static void StartAdLayer(ZEQType::Channel channel) {
    ZEQAdManager::ZEQInit::isInit = false;
    ZEQAdManager::ZEQInit::channel = channel;
    ZEQAdManager::DesktopChannel::Install(channel, {});
    ZEQAdManager::ZEQInit::AdManageInit();
  }
  static void StopAdLayer() {
    ZEQAdManager::ZEQInit::isInit = false;
    ZEQAdManager::ZEQInit::channel.reset();
  }

  void OpenBattle(int level, TheEnumManager::GAME_MODE mode) {
    ThePlayerData& p = TheDataManager::Instance()->THE_DATA_PLAYER;
    p.eGAME_MODE = mode;
    p.CURRENT_LEVEL(level);
    ASSERT_TRUE(world().LoadSceneNow("Gameplay"));
    Frames(1);
    ASSERT_NE(MainCode_Gameplay::Instance(), nullptr);
  }
  static MainCode_Gameplay& Game() { return *MainCode_Gameplay::Instance(); }
  static bool Showing(POP_UP p) {
    return TheUiManager::Instance() && TheUiManager::Instance()->isShowing(p);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  template <class F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  // Until the archer has walked in to its stand, where it may shoot (five seconds at most).
  bool UntilTheArcherStands() {
    return FramesUntil(
        [] { return Character::Instance() && Character::Instance()->bIntroMovingCompleted; }, 300);
  }
  // After a shot: until its arrow has left the bow and then ended (stuck, fallen or gone), and
  // the bow is ready again.
  void UntilTheShotIsDone() {
    FramesUntil([] { return TheLevel::Instance()->CheckArrowAlive(); }, 30);
    FramesUntil([] { return !TheLevel::Instance()->CheckArrowAlive(); }, 240);
    Seconds(0.35f);
  }

  // Taps the first button of a popup that is showing, as a player's finger does.
  bool TapPopupButton(POP_UP popup) {
    if (!Showing(popup)) return false;
    engine::GameObject* root =
        TheUiManager::Instance()->LIST_POP_UP[static_cast<size_t>(popup)].objPopup.get();
    for (auto* b : root->GetComponentsInChildren<engine::Button>()) {
      auto rect = engine::ui::ScreenRectOf(b->gameObject());
      if (!rect) continue;
      Tap(rect->center());
      return true;
    }
    return false;
  }

  void Pointer(engine::Vec2 world, int phase) {  // 0 press, 1 move, 2 release
    engine::Vec2 screen = engine::Camera::main()->WorldToScreenPoint(world);
    engine::Input::PushPointerMove(screen);
    if (phase == 0) engine::Input::PushPointerDown(screen);
    if (phase == 2) engine::Input::PushPointerUp(screen);
    Frames(1);
  }

  // One aimed shot at a point: press beside the archer, pull to where the finger sets the
  // direction and the pull the speed, correct the aim as the bow turns, release.
  void ShootAt(engine::Vec2 target, float speed = 24.0f) {
    Character* archer = Character::Instance();
    ASSERT_NE(archer, nullptr);
    const engine::Vec2 at = archer->CURRENT_POS();
    const float pull = (speed - 5.0f) / 4.4f;
    auto launch = [&] {
      return archer->m_tranAttackPoint ? archer->m_tranAttackPoint->position() : at;
    };
    engine::Vec2 dir = engine::Vec2::FromAngleDeg(aim::AimAngle(launch(), target, speed));
    const engine::Vec2 press = at + dir * 1.0f;
    // The finger's place along the aim from the archer, `pull` away from the press.
    auto finger = [&](engine::Vec2 d) {
      engine::Vec2 w = at - press;
      float b = engine::Vec2::Dot(w, d);
      float t = -b + std::sqrt(std::fmax(0.0f, b * b - w.SqrLength() + pull * pull));
      return at + d * t;
    };
    Pointer(press, 0);
    engine::Vec2 to = finger(dir);
    for (int i = 1; i <= 4; ++i) Pointer(press + (to - press) * (i / 4.0f), 1);
    for (int round = 0; round < 3; ++round) {
      Frames(2);  // the bow turns towards the finger
      dir = engine::Vec2::FromAngleDeg(aim::AimAngle(launch(), target, speed));
      Pointer(finger(dir), 1);
    }
    Pointer(finger(dir), 2);
  }

  // The last enemy on the field once one has arrived (waits up to ten seconds), or null.
  CharacterBase* ArrivedEnemy() {
    CharacterBase* enemy = nullptr;
    FramesUntil(
        [&] {
          for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
            if (ref && ref->gameObject().activeInHierarchy()) enemy = ref.get();
          return enemy != nullptr;
        },
        600);
    return enemy;
  }

  // An arrow of the enemy's own weapon on a curve to the archer's head, as its kind shoots;
  // answers once it has ended (it is deleted then).
  void EnemyShotAtTheArcher(CharacterBase& enemy) {
    ASSERT_NE(enemy.WEAPON, nullptr);
    engine::GameObject* obj = engine::Instantiate(*engine::LoadTemplate(enemy.WEAPON->objPrefab));
    obj->SetActive(false);
    auto* arrow = obj->GetComponent<Arrow>();
    const engine::Vec2 from = enemy.CURRENT_POS() + engine::Vec2{-0.6f, 1.0f};
    arrow->Init(&enemy);
    arrow->SetBezierPath(from, Character::Instance()->HEAD_POS(), 10);
    arrow->transform().position(from);
    obj->SetActive(true);
    engine::Ref<engine::GameObject> flying(obj);
    FramesUntil([&] { return !flying || !flying->activeInHierarchy(); }, 300);
  }

  // Shoots at every enemy on the field until the level is won, or the limit of shots.
  void WinByAimedShots(int maxShots) {
    int shots = 0, waits = 0;
    while (shots < maxShots && waits < 100 &&
           !Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::victory)) {
      CharacterBase* target = nullptr;
      for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
        if (CharacterBase* e = ref.get(); e && e->gameObject().activeInHierarchy() && !e->isDie()) {
          target = e;
          break;
        }
      if (!target) {
        Frames(10);  // the next one is on its way
        ++waits;
        continue;
      }
      auto head = aim::HeadOf(*target);
      if (!head) break;
      ShootAt(*head);
      ++shots;
      UntilTheShotIsDone();
    }
  }

  std::vector<nlohmann::json> Trace() {
    engine::Trace::Close();
    return testsupport::ReadTrace(trace_);
  }
  // A short form of a trace line: "status:playing", "popup:victory", "bus:OnGameWin", ...
  static std::string Key(const nlohmann::json& j) {
    std::string e = j.value("event", "");
    if (e == "status") return "status:" + j.value("status", "");
    if (e == "popup") return "popup:" + j.value("name", "");
    if (e == "scene_started") return "scene:" + j.value("scene", "");
    if (e == "bus") return "bus:" + j.value("name", "");
    return e;
  }
  // Whether the wanted keys come in this order among the trace's lines (others in between).
  static bool InOrder(const std::vector<nlohmann::json>& trace,
                      const std::vector<std::string>& wanted, std::string* missing) {
    size_t w = 0;
    for (const auto& j : trace)
      if (w < wanted.size() && !j.is_discarded() && Key(j) == wanted[w]) ++w;
    if (w < wanted.size() && missing) *missing = wanted[w];
    return w == wanted.size();
  }

  std::filesystem::path trace_;
};
