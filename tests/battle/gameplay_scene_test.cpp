// The battle scene as it opens: its HUD, the background and level it picks, the score and the
// floating damage numbers.
#include <gtest/gtest.h>

#include <limits>

#include "battle/text_score.h"
#include "battle_fixture.h"
#include "combat/fighters/character.h"
#include "content/gameplay/gameplay_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/item_data.h"
#include "screens/music_manager.h"
#include "screens/sound_players.h"
#include "screens/the_sound_manager.h"

using namespace engine;
using GAME_STATUS = GameManager::GAME_STATUS;
using GAME_MODE = TheEnumManager::GAME_MODE;

namespace {

// Marks which stored template a test's level or background came from.
class Origin : public Component {
 public:
  explicit Origin(std::string p) : path(std::move(p)) {}
  std::string path;
};

void RegisterMarked(const std::string& path, bool level) {
  World::Get().RegisterTemplate(path, [path, level](GameObject& root) {
    root.AddComponent<Origin>(path);
    if (level) root.AddComponent<TheLevel>();
  });
}

std::vector<std::string> Origins() {
  std::vector<std::string> out;
  for (Origin* o : World::Get().FindObjectsOfType<Origin>()) out.push_back(o->path);
  return out;
}

class GameplaySceneTest : public BattleTest {};

TEST_F(GameplaySceneTest, OpensWithItsHudLevelAndStatus) {
  OpenBattle(13);  // past the designed levels: a generated one
  ASSERT_NE(Find("Main Camera"), nullptr);
  EXPECT_EQ(Label("ScoreLabel"), "得分: 0");
  EXPECT_EQ(Label("LevelLabel"), "关卡 13");
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::playing));
  ASSERT_NE(TheLevel::Instance(), nullptr);
  EXPECT_TRUE(TheLevel::Instance()->isDefaul);
  ASSERT_NE(Game().buPause, nullptr);
  ASSERT_NE(Game().objHeadshot, nullptr);
  EXPECT_FALSE(Game().objHeadshot->activeSelf());
  EXPECT_EQ(Game().m_EnemyBar.imaHpBar->fillAmount(), 0.0f);
  // Every pool kind that has a template, but the archer's own arrows, is there at once.
  TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
  ASSERT_NE(pools, nullptr);
  PoolingObject* texts = pools->GetObjectPooling(TheEnumManager::POOL::effect_text_score);
  ASSERT_NE(texts, nullptr);
  EXPECT_GE(texts->LIST_POOL.size(), 8u);
  for (TheEnumManager::POOL kind : TheEnumManager::AllValues<TheEnumManager::POOL>()) {
    if (kind == TheEnumManager::POOL::main_character_weapon) continue;
    EXPECT_NE(pools->GetObjectPooling(kind), nullptr) << TheEnumManager::ToString(kind);
  }
  // The archer's own arrows, from the pool it makes itself.
  EXPECT_NE(pools->GetObjectPooling(TheEnumManager::POOL::main_character_weapon), nullptr);
}

TEST_F(GameplaySceneTest, BackgroundNumberFollowsTheTensOfTheLevel) {
  struct Case {
    int level, bg;
  };
  for (Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{19, 1}, Case{20, 2}, Case{99, 9},
                 Case{100, 0}, Case{110, 1}, Case{123, 2}})
    EXPECT_EQ(MainCode_Gameplay::BackgroundIndex(c.level), c.bg) << c.level;
}

TEST_F(GameplaySceneTest, ABackgroundFallsBackToItsTwoDigitName) {
  // Only the battle scene itself, so that background 3 has just its two-digit name.
  world().ClearRegistrations();
  content::RegisterGameplay();
  RegisterMarked("Bgs/bg_03", false);
  OpenBattle(35);
  EXPECT_EQ(Game()._indexOfBg, 3);
  EXPECT_EQ(Origins(), std::vector<std::string>{"Bgs/bg_03"});
}

TEST_F(GameplaySceneTest, TheDesignedLevelOfTheCampaignIsUsedWhenThereIsOne) {
  RegisterMarked("Levels/Level_12", true);
  OpenBattle(12);
  EXPECT_EQ(Origins(), std::vector<std::string>{"Levels/Level_12"});
}

TEST_F(GameplaySceneTest, NightmareAndMissingLevelsAreGenerated) {
  RegisterMarked("Levels/Level_12", true);
  OpenBattle(12, GAME_MODE::nightmare);
  EXPECT_TRUE(Origins().empty());
  ASSERT_NE(TheLevel::Instance(), nullptr);
  EXPECT_TRUE(TheLevel::Instance()->isDefaul);
}

TEST_F(GameplaySceneTest, ScoreAddsThePointsAndRewritesTheLabel) {
  OpenBattle(4);
  TheLevel::Instance()->iPlayerScore = 250;
  Game().SetScore(TheEnumManager::SCORE::headshot);
  EXPECT_EQ(TheLevel::Instance()->iPlayerScore, 1250);
  EXPECT_EQ(Label("ScoreLabel"), "得分: 1250");
  Game().SetScore(TheEnumManager::SCORE::hit_body);
  EXPECT_EQ(Label("ScoreLabel"), "得分: 1450");
  // At the top of its number the score stays there rather than turning negative.
  TheLevel::Instance()->iPlayerScore = std::numeric_limits<int>::max() - 100;
  Game().SetScore(TheEnumManager::SCORE::headshot);
  EXPECT_EQ(TheLevel::Instance()->iPlayerScore, std::numeric_limits<int>::max());
  EXPECT_EQ(Label("ScoreLabel"), "得分: 2147483647");
}

TEST_F(GameplaySceneTest, ADamageNumberFloatsNearThePointAndGoesBackToItsPool) {
  OpenBattle(4);
  const Vec2 p{3, -1};
  Game().SetTextDamage(12, p);
  TextScore* shown = nullptr;
  for (TextScore* t : world().FindObjectsOfType<TextScore>()) shown = t;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_textmesh->text(), "-12");
  EXPECT_LE((shown->transform().position() - p).Length(), 1.0f);
  Vec2 start = shown->transform().position();
  Seconds(0.5f);
  EXPECT_GT(shown->transform().position().y, start.y);  // it rises
  Seconds(0.6f);
  EXPECT_FALSE(shown->gameObject().activeSelf());
}

TEST_F(GameplaySceneTest, TheHeadshotLabelAppearsThenGoesAgain) {
  OpenBattle(4);
  Game().ShowHeadshotLable();
  EXPECT_TRUE(Game().objHeadshot->activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(Game().objHeadshot->activeSelf());
  Seconds(1.5f);
  EXPECT_FALSE(Game().objHeadshot->activeSelf());
}

TEST_F(GameplaySceneTest, PopupsFreezeTheBattleUntilTheLastOneCloses) {
  BarePopups();
  OpenBattle(4);
  TheUiManager& ui = *TheUiManager::Instance();
  ASSERT_EQ(Time::timeScale(), 1.0f);
  ui.ShowPopup(TheUiManager::POP_UP::pause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ui.ShowPopup(TheUiManager::POP_UP::victory);
  ui.HidePopup(TheUiManager::POP_UP::pause);
  EXPECT_EQ(Time::timeScale(), 0.0f);  // the victory is still up
  ui.HidePopup(TheUiManager::POP_UP::victory);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The loading curtain is no popup of the battle's.
  ui.ShowPopup(TheUiManager::POP_UP::loading);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameplaySceneTest, ThePauseButtonPausesTheBattle) {
  BarePopups();
  OpenBattle(4);
  auto rect = ui::ScreenRectOf(*Find("PauseButton"));
  ASSERT_TRUE(rect.has_value());
  Tap(rect->center());
  EXPECT_TRUE(Showing(TheUiManager::POP_UP::pause));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Game().IsShotTouching);  // the button's press is not a shot
}

TEST_F(GameplaySceneTest, TheBattleOpensToItsMusicAndThePauseButtonClicks) {
  BarePopups();
  StartSoundPlayers();
  MusicManager::Instance()->Stop();  // the menu's music is over
  ASSERT_FALSE(MusicManager::Instance()->isPlaying());
  OpenBattle(4);
  EXPECT_TRUE(MusicManager::Instance()->isPlaying());
  TheSoundManager* sound = TheSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  auto clicks = [sound] {
    int n = 0;
    for (const auto& clip : sound->m_audioSource->soundingShots())
      n += clip->name() == "Sounds/ui_click_next";
    return n;
  };
  EXPECT_EQ(clicks(), 0);
  auto rect = ui::ScreenRectOf(*Find("PauseButton"));
  ASSERT_TRUE(rect.has_value());
  Tap(rect->center());
  EXPECT_EQ(clicks(), 1);
}

TEST_F(GameplaySceneTest, APressOnTheBattlefieldArmsTheAim) {
  OpenBattle(4);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Input::PushPointerMove(cam->WorldToScreenPoint({0, 0}));
  Input::PushPointerDown(cam->WorldToScreenPoint({0, 0}));
  Frames(1);
  EXPECT_TRUE(Game().IsShotTouching || Game().m_PlayerInput.isTouching);
}

TEST_F(GameplaySceneTest, APressOverTheArchersOwnBodyArmsTheAimToo) {
  OpenBattle(4);
  Seconds(1.5f);  // it has walked in
  Character* archer = Character::Instance();
  ASSERT_NE(archer, nullptr);
  ASSERT_NE(archer->m_tranBody, nullptr);
  Vec2 on = archer->m_tranBody->position() + Vec2{0, 0.3f};
  auto* hit = Physics2D::OverlapPoint(on);
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(&hit->gameObject(), &Game().gameObject());  // a body part lies over the area there
  Camera* cam = Camera::main();
  Input::PushPointerMove(cam->WorldToScreenPoint(on));
  Input::PushPointerDown(cam->WorldToScreenPoint(on));
  Frames(1);
  EXPECT_TRUE(Game().m_PlayerInput.isTouching);
}

TEST_F(GameplaySceneTest, LeavingTheBattleSavesTheProfile) {
  OpenBattle(4);
  Profile().iCoin = 4321;
  ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
  TheDataManager* data = TheDataManager::Instance();
  std::optional<ThePlayerData> saved = data->DeserialzerPlayerData();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->iCoin, 4321);
}

TEST_F(GameplaySceneTest, ThePlayersBarsShowHealthShieldAndHat) {
  Profile().SHIELD_IN_USE = TheEnumManager::SHIELD::shield_2;
  Profile().HAT_N_USE = TheEnumManager::HAT::hat_1;
  OpenBattle(4);
  Frames(2);
  Character* archer = Character::Instance();
  ASSERT_NE(archer, nullptr);
  ASSERT_NE(archer->SHIELD, nullptr);
  ASSERT_NE(archer->HAT, nullptr);
  auto text = [](const UiBar& bar) { return bar.txtValue->text(); };
  auto fill = [](const UiBar& bar) { return bar.imaHpBar->fillAmount(); };
  const int hp = archer->ORIGINAL_HP(), shield = archer->SHIELD->iConfig_BaseDefense,
            hat = archer->HAT->iConfig_Headshot;
  EXPECT_EQ(text(Game().m_HpBar), std::to_string(hp) + "/" + std::to_string(hp));
  EXPECT_EQ(text(Game().m_ShieldBar), std::to_string(shield) + "/" + std::to_string(shield));
  EXPECT_EQ(text(Game().m_HatBar), std::to_string(hat) + "/" + std::to_string(hat));
  EXPECT_EQ(fill(Game().m_ShieldBar), 1.0f);
  // A hit, and the bars follow.
  archer->iCurrent_Hp = hp / 4;
  archer->DEFENSE_SHIELD = shield - 1;
  TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  EXPECT_EQ(text(Game().m_HpBar), std::to_string(hp / 4) + "/" + std::to_string(hp));
  EXPECT_FLOAT_EQ(fill(Game().m_HpBar), float(hp / 4) / float(hp));
  EXPECT_FLOAT_EQ(fill(Game().m_ShieldBar), float(shield - 1) / float(shield));
  // Without a hat or a shield their bars read 0.
  archer->SHIELD = nullptr;
  archer->HAT = nullptr;
  TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  EXPECT_EQ(text(Game().m_ShieldBar), "0");
  EXPECT_EQ(fill(Game().m_HatBar), 0.0f);
}

}  // namespace
