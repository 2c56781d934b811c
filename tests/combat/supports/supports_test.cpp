// The battle supports as the player spends them: a tap on a HUD button (or its key) spends one,
// saves the new stock at once, cools the button down for as long as the effect lasts and posts
// the support; the combatants apply it. Refused while the battle starts, at full health (extra
// health), outside play, for a fallen archer and while a popup is up.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "battle/battle_fixture.h"
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "combat/supports/the_support_manager.h"
#include "engine/audio/audio.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "screens/the_sound_manager.h"

using namespace engine;
using SUPPORT = TheEnumManager::SUPPORT;
using GAME_STATUS = GameManager::GAME_STATUS;

namespace {

// What the bus hears while it lives: supports spent and shots released.
struct Heard {
  Heard() {
    TheEventManager::OnActivedSupport += SupportEvent(this, &Heard::Support);
    TheEventManager::OnPlayerShot += GameEvent(this, &Heard::Shot);
  }
  ~Heard() {
    TheEventManager::OnActivedSupport -= SupportEvent(this, &Heard::Support);
    TheEventManager::OnPlayerShot -= GameEvent(this, &Heard::Shot);
  }
  void Support(SUPPORT s) { supports.push_back(s); }
  void Shot() { ++shots; }
  std::vector<SUPPORT> supports;
  int shots = 0;
};

struct Button {
  SUPPORT support;
  const char* name;
  KeyCode key;
  GamepadButton pad;
};

// The sounds the game's effects player has sounding now.
std::set<std::string> Sounding() {
  std::set<std::string> names;
  if (TheSoundManager* sound = TheSoundManager::Instance())
    for (const auto& clip : sound->m_audioSource->soundingShots()) names.insert(clip->name());
  return names;
}
constexpr Button kButtons[] = {
    {SUPPORT::supper_arrow, "SupportSuperArrowButton", KeyCode::Alpha1,
     GamepadButton::LeftShoulder},
    {SUPPORT::freeze, "SupportFreezeButton", KeyCode::Alpha2, GamepadButton::RightShoulder},
    {SUPPORT::more_hp, "SupportMoreHpButton", KeyCode::Alpha3, GamepadButton::West},
    {SUPPORT::shield, "SupportShieldButton", KeyCode::Alpha4, GamepadButton::North},
};

class SupportsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
    // One enemy who only stands there: the battle neither ends nor hurts anyone by itself.
    World::Get().RegisterTemplate("Levels/Level_12", [](GameObject& root) {
      auto* level = root.AddComponent<TheLevel>();
      GameObject* e = World::Get().CreateObject("Enemy", &root.transform());
      e->transform().position({4.0f, -3.66f});
      level->LIST_ENEMY.emplace_back(e->AddComponent<CharacterBase>());
      e->SetActive(false);
    });
    for (const Button& b : kButtons) Profile().SetSupport(b.support, 2);
  }
  void Open() {
    heard_.emplace();  // the bus is new with each test's world
    OpenBattle(12);
    ASSERT_NE(TheSupportManager::Instance(), nullptr);
    archer_ = Character::Instance();
    ASSERT_NE(archer_, nullptr);
  }
  UnitSupport& Unit(SUPPORT s) { return *TheSupportManager::Instance()->GetSupport(s); }
  static const char* NameOf(SUPPORT s) {
    for (const Button& b : kButtons)
      if (b.support == s) return b.name;
    return "";
  }
  // A finger's tap on the middle of the support's button.
  void TapButton(SUPPORT s) {
    GameObject* obj = Find(NameOf(s));
    ASSERT_NE(obj, nullptr) << NameOf(s);
    auto rect = ui::ScreenRectOf(*obj);
    ASSERT_TRUE(rect);
    Tap(rect->center());
  }
  void PressKey(KeyCode k) {
    Input::PushKey(k, true);
    Frames(1);
    Input::PushKey(k, false);
    Frames(1);
  }
  void PressPad(GamepadButton b) {
    Input::PushGamepadButton(b, true);
    Frames(1);
    Input::PushGamepadButton(b, false);
    Frames(1);
  }
  std::string Count(SUPPORT s) {
    Text* t = Unit(s).txtValue.get();
    return t ? t->text() : "<none>";
  }
  float Shade(SUPPORT s) {
    Image* i = Unit(s).imaBlack.get();
    return i ? i->fillAmount() : -1.0f;
  }
  // The stock in the save file, as the next start reads it.
  std::optional<int> Saved(SUPPORT s) {
    auto stored = TheDataManager::Instance()->DeserialzerPlayerData();
    if (!stored) return std::nullopt;
    const ::Support* entry = stored->GetSupport(s);
    return entry ? std::optional<int>(entry->iValue) : std::nullopt;
  }
  void Wound(int by) {
    archer_->CURRENT_HP(archer_->CURRENT_HP() - by);
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  }
  CharacterBase* Enemy() {
    for (auto& e : TheLevel::Instance()->LIST_ENEMY)
      if (e && e->gameObject().activeInHierarchy()) return e.get();
    return nullptr;
  }

  // Made once the test's bus is there.
  std::optional<Heard> heard_;
  Character* archer_ = nullptr;
};

TEST_F(SupportsTest, EachButtonShowsTheStockOwnedUnderTheStartCoolDown) {
  Profile().SetSupport(SUPPORT::shield, 0);
  Profile().SetSupport(SUPPORT::freeze, 7);
  Open();
  EXPECT_EQ(Count(SUPPORT::supper_arrow), "2");
  EXPECT_EQ(Count(SUPPORT::freeze), "7");
  EXPECT_EQ(Count(SUPPORT::shield), "+");
  // Every stocked button starts dark and clears over the first five seconds; an empty one stays
  // dark.
  EXPECT_GT(Shade(SUPPORT::freeze), 0.98f);
  Seconds(2.5f);
  EXPECT_NEAR(Shade(SUPPORT::freeze), 0.5f, 0.02f);
  Seconds(2.6f);
  EXPECT_EQ(Shade(SUPPORT::freeze), 0.0f);
  EXPECT_EQ(Shade(SUPPORT::shield), 1.0f);
}

TEST_F(SupportsTest, NothingIsSpentDuringTheFirstFiveSeconds) {
  Open();
  Seconds(4.7f);
  for (const Button& b : kButtons) TapButton(b.support);
  PressKey(KeyCode::Alpha2);
  EXPECT_TRUE(heard_->supports.empty());
  EXPECT_EQ(Count(SUPPORT::freeze), "2");
  Seconds(0.4f);
  TapButton(SUPPORT::freeze);
  EXPECT_EQ(heard_->supports, std::vector<SUPPORT>{SUPPORT::freeze});
  EXPECT_EQ(Count(SUPPORT::freeze), "1");
  EXPECT_EQ(Profile().GetSupport(SUPPORT::freeze)->iValue, 1);
  EXPECT_EQ(Saved(SUPPORT::freeze), 1);  // on disk already, not at the battle's end
  EXPECT_EQ(Saved(SUPPORT::shield), 2);
}

TEST_F(SupportsTest, ExtraHealthWaitsForAWoundAndThenHealsToTheFull) {
  Open();
  Seconds(5.2f);
  TapButton(SUPPORT::more_hp);
  PressKey(KeyCode::Alpha3);
  EXPECT_TRUE(heard_->supports.empty());
  EXPECT_EQ(Count(SUPPORT::more_hp), "2");
  Wound(30);
  TapButton(SUPPORT::more_hp);
  EXPECT_EQ(heard_->supports, std::vector<SUPPORT>{SUPPORT::more_hp});
  EXPECT_EQ(archer_->CURRENT_HP(), archer_->ORIGINAL_HP());
  EXPECT_EQ(Game().m_HpBar.txtValue->text(),
            std::to_string(archer_->ORIGINAL_HP()) + "/" + std::to_string(archer_->ORIGINAL_HP()));
}

TEST_F(SupportsTest, NothingIsSpentOutsidePlayOrForAFallenArcher) {
  struct Case {
    const char* what;
    std::optional<GAME_STATUS> status;  // none: still playing, the archer fallen
  };
  for (Case c : {Case{"loading", GAME_STATUS::loading}, Case{"won", GAME_STATUS::victory},
                 Case{"lost", GAME_STATUS::gameover}, Case{"fallen", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    Open();
    Seconds(5.2f);
    Wound(10);
    if (c.status)
      Game().GAME_MANAGER.SetStatus(*c.status);
    else
      archer_->CURRENT_HP(0);
    for (const Button& b : kButtons) {
      TapButton(b.support);
      PressKey(b.key);
      EXPECT_EQ(Count(b.support), "2");
    }
    EXPECT_TRUE(heard_->supports.empty());
    EXPECT_EQ(Saved(SUPPORT::freeze).value_or(2), 2);
  }
}

TEST_F(SupportsTest, TwoKindsRunAtOnceAndOneKindWaitsForItsEffectToPass) {
  Open();
  Seconds(5.2f);
  CharacterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  TapButton(SUPPORT::freeze);
  TapButton(SUPPORT::shield);
  EXPECT_EQ(heard_->supports, (std::vector<SUPPORT>{SUPPORT::freeze, SUPPORT::shield}));
  EXPECT_TRUE(enemy->IsFreezeActived);
  EXPECT_TRUE(archer_->IsShieldSuppportActived);
  // Each button cools down as long as its effect lasts (the catalogue's time).
  const float freezeTime = 5.0f;
  EXPECT_GT(Shade(SUPPORT::freeze), 0.97f);
  Seconds(freezeTime / 2);
  EXPECT_NEAR(Shade(SUPPORT::freeze), 0.5f, 0.03f);
  TapButton(SUPPORT::freeze);
  EXPECT_EQ(heard_->supports.size(), 2u);
  Seconds(freezeTime / 2 + 0.1f);
  EXPECT_FALSE(enemy->IsFreezeActived);
  EXPECT_TRUE(archer_->IsShieldSuppportActived);  // six seconds, not five
  TapButton(SUPPORT::freeze);
  EXPECT_EQ(heard_->supports,
            (std::vector<SUPPORT>{SUPPORT::freeze, SUPPORT::shield, SUPPORT::freeze}));
  EXPECT_EQ(Count(SUPPORT::freeze), "+");
  EXPECT_TRUE(enemy->IsFreezeActived);
}

TEST_F(SupportsTest, TheLastOneShowsPlusOverAFullShadeAndIsNeverReadyAgain) {
  Profile().SetSupport(SUPPORT::supper_arrow, 1);
  Open();
  Seconds(5.2f);
  TapButton(SUPPORT::supper_arrow);
  ASSERT_EQ(heard_->supports.size(), 1u);
  EXPECT_EQ(Count(SUPPORT::supper_arrow), "+");
  EXPECT_EQ(Shade(SUPPORT::supper_arrow), 1.0f);
  EXPECT_EQ(Saved(SUPPORT::supper_arrow), 0);
  Seconds(9);  // past the effect's eight seconds
  EXPECT_EQ(Shade(SUPPORT::supper_arrow), 1.0f);
  EXPECT_FALSE(Unit(SUPPORT::supper_arrow).IsReady());
  TapButton(SUPPORT::supper_arrow);
  EXPECT_EQ(heard_->supports.size(), 1u);
}

TEST_F(SupportsTest, KeysAndGamepadButtonsSpendTheirSupportsButNotBehindAPopup) {
  Open();
  Seconds(5.2f);
  Wound(10);
  TheUiManager::Instance()->ShowPopup(TheUiManager::POP_UP::pause);
  for (const Button& b : kButtons) {
    PressKey(b.key);
    PressPad(b.pad);
  }
  EXPECT_TRUE(heard_->supports.empty());
  TheUiManager::Instance()->HidePopup(TheUiManager::POP_UP::pause);
  Frames(1);
  for (const Button& b : kButtons) PressKey(b.key);
  EXPECT_EQ(heard_->supports, (std::vector<SUPPORT>{SUPPORT::supper_arrow, SUPPORT::freeze,
                                                    SUPPORT::more_hp, SUPPORT::shield}));
  // Each with its own sound.
  std::set<std::string> heard = Sounding();
  for (const char* sound : {"Sounds/sfx_support_super_arrow", "Sounds/sfx_support_freeze",
                            "Sounds/sfx_support_morehp", "Sounds/sfx_support_shield"})
    EXPECT_TRUE(heard.count(sound)) << sound;
  Seconds(15.5f);  // every cool-down has passed (extra health's is the longest)
  Wound(10);
  for (const Button& b : kButtons) PressPad(b.pad);
  EXPECT_EQ(heard_->supports.size(), 8u);
  for (const Button& b : kButtons) EXPECT_EQ(Count(b.support), "+") << b.name;
}

TEST_F(SupportsTest, TheSuperArrowsButtonMakesTheNextShotsFiveArrowsForItsTime) {
  Open();
  Seconds(5.2f);
  TapButton(SUPPORT::supper_arrow);
  auto volley = [&] {
    int before = 0;
    for (Arrow* a : World::Get().FindObjectsOfType<Arrow>()) before += a->IsOwnedByPlayer();
    Input::PushKey(KeyCode::Space, true);
    Frames(3);
    Input::PushKey(KeyCode::Space, false);
    Frames(12);
    int after = 0;
    for (Arrow* a : World::Get().FindObjectsOfType<Arrow>()) after += a->IsOwnedByPlayer();
    Seconds(0.4f);
    return after - before;
  };
  EXPECT_EQ(volley(), 5);
  Seconds(8);
  EXPECT_EQ(volley(), 1);
}

TEST_F(SupportsTest, APressOnASupportButtonNeverShoots) {
  Open();
  Seconds(5.2f);
  TapButton(SUPPORT::freeze);
  // A drag whose release went unseen behind a popup leaves the aim armed; the next press, on a
  // support button, neither aims nor shoots.
  Vec2 field = Camera::main()->WorldToScreenPoint({-3, 0});
  Input::PushPointerMove(field);
  Input::PushPointerDown(field);
  Frames(2);
  TheUiManager::Instance()->ShowPopup(TheUiManager::POP_UP::pause);
  Input::PushPointerUp(field);
  Frames(2);
  TheUiManager::Instance()->HidePopup(TheUiManager::POP_UP::pause);
  Seconds(0.5f);
  TapButton(SUPPORT::shield);
  Frames(20);
  EXPECT_EQ(heard_->supports, (std::vector<SUPPORT>{SUPPORT::freeze, SUPPORT::shield}));
  EXPECT_EQ(heard_->shots, 0);
  EXPECT_FALSE(Game().m_PlayerInput.isTouching);
}

}  // namespace
