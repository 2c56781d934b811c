#include "content/gameplay/gameplay_scene.h"

#include <string>

#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "battle/main_code_gameplay.h"
#include "battle/text_score.h"
#include "battle/the_level.h"
#include "content/art/art.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/hud_motion.h"
#include "content/projectiles/projectile_templates.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/bus_room.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/pooling/time_life.h"
#include "screens/music_manager.h"
#include "screens/popups/pause.h"
#include "screens/popups/tutorial.h"
#include "screens/sound_players.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

namespace content {
using namespace engine;
using POOL = TheEnumManager::POOL;

namespace {

// Pools sized for a heavy battle: eight enemies on the field, volleys of five, every hit
// leaving a stuck arrow and blood. The player's own arrows are pooled by the archer.
struct PoolSize {
  POOL kind;
  int size;
};
constexpr PoolSize kPools[] = {
    {POOL::effect_explosion_yellow, 6},
    {POOL::arrow_detail, 30},
    {POOL::effect_blood, 24},
    {POOL::effect_text_score, 16},
    {POOL::effect_smock, 10},
    {POOL::effect_freeze, 9},
    {POOL::effect_freeze_break, 9},
    {POOL::drop_item, 12},
    {POOL::item_text, 8},
    {POOL::fireball_yellow, 6},
    {POOL::eff_boss, 2},
    {POOL::fireball_blue, 6},
    {POOL::fireball_freeze, 6},
    {POOL::fireball_boss, 6},
    {POOL::effect_explosion_Freeze, 4},
    {POOL::effect_explosion_Blue, 4},
    {POOL::effect_explosion_Boss, 3},
};

// A pool's template: "Effects/<kind>", else the projectile of that name.
const Template* PoolTemplate(POOL kind) {
  std::string name(TheEnumManager::ToString(kind));
  if (const Template* t = LoadTemplate("Effects/" + name)) return t;
  return LoadTemplate("Projectiles/" + name);
}

// The letters with a light ring, over a copy whose wider outline is the dark edge.
void BuildTextScore(GameObject& root) {
  auto* edge = CreateObject("Edge", &root.transform())->AddComponent<TextMesh>();
  edge->characterSize(0.62f);
  edge->color(art::kDamageText.ring);
  edge->outlineColor(art::kDamageText.outline);
  edge->outlineWidth(0.2f);
  edge->sortingOrder(59);
  auto* mesh = root.AddComponent<TextMesh>();
  mesh->characterSize(0.62f);
  mesh->color(art::kDamageText.fill);
  mesh->outlineColor(art::kDamageText.ring);
  mesh->outlineWidth(0.1f);
  mesh->sortingOrder(60);
  auto* score = root.AddComponent<TextScore>();
  score->m_textmesh = mesh;
  score->m_textEdge = edge;
  root.AddComponent<gameplay::RiseAndFade>();
  auto* life = root.AddComponent<TimeLife>();
  life->eActive = TimeLife::ACTIVE::ACTIVE;
  life->fTimelife = 0.9f;
}

// Until the designed levels arrive: a generated level and nothing more.
void BuildDefaultLevel(GameObject& root) { root.AddComponent<TheLevel>()->isDefaul = true; }

void Place(const char* path) {
  if (const Template* t = LoadTemplate(path)) Instantiate(*t);
}

void BuildPools() {
  GameObject* obj = CreateObject("TheObjectPoolingManager");
  auto* pools = obj->AddComponent<TheObjectPoolingManager>();
  for (PoolSize p : kPools) {
    const Template* t = PoolTemplate(p.kind);
    if (!t) continue;
    PoolingObject& pool = pools->LIST_POOLING_OBECJT.emplace_back();
    pool.ePoollingObject = p.kind;
    pool.objPrefab = t;
    pool.iTotalObject = p.size;
  }
}

void BuildManagers() {
  // The sound players and the ad facade live for the whole run; the first scene that needs
  // them makes them.
  StartSoundPlayers();
  StartAdsFacade();
  if (const Template* popups = LoadTemplate(gameplay::kPopups))
    Instantiate(*popups);
  else
    CreateObject("TheUiManager")->AddComponent<TheUiManager>();
}

// The back key with no channel to ask whether to quit (the desktop), and a gamepad's Start: over
// the tutorial they close it, as its button does; they pause a battle in play, as the pause
// button does, and on the pause alone they resume, as its own button does.
// The window losing the focus pauses a battle in play too (while the game stands still in the
// background), so the player comes back to the pause rather than to a battle that looks hung.
class BackKeyPause : public Component {
 public:
  void OnEnable() override {
    connection_ = ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Connect([this] { OnBack(); });
    focus_ = Platform::FocusChanged().Connect([this](bool on) {
      if (!on && Platform::pauseOnFocusLoss()) PauseInPlay();
    });
  }
  void OnDisable() override {
    ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Disconnect(connection_);
    Platform::FocusChanged().Disconnect(focus_);
    connection_ = focus_ = 0;
  }
  void Update() override {
    if (Input::GetGamepadButtonDown(GamepadButton::Start)) OnBack();
  }

 private:
  void OnBack() {
    TheUiManager* ui = TheUiManager::Instance();
    if (!ui) return;
    // The tutorial shows before the battle plays; it is on top of whatever opened it.
    if (ui->isShowing(TheUiManager::POP_UP::tutorial)) {
      if (Tutorial* tutorial = World::Get().FindObjectOfType<Tutorial>();
          tutorial && tutorial->buClose)
        tutorial->buClose->onClick.Invoke();
      return;
    }
    if (!Playing()) return;
    Pause* pause = World::Get().FindObjectOfType<Pause>();
    bool pauseAlone = pause && ui->isShowing(TheUiManager::POP_UP::pause) &&
                      !ui->isShowing(TheUiManager::POP_UP::setting);
    if (pauseAlone && pause->buBack)
      pause->buBack->onClick.Invoke();
    else
      PauseInPlay();
  }
  bool Playing() {
    auto* game = GetComponent<MainCode_Gameplay>();
    return game && game->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing);
  }
  // The pause button's own action, when nothing else is up.
  void PauseInPlay() {
    auto* game = GetComponent<MainCode_Gameplay>();
    TheUiManager* ui = TheUiManager::Instance();
    if (!Playing() || !ui || ui->isShowing() || ui->isShowing(TheUiManager::POP_UP::loading) ||
        !game->buPause || !game->buPause->gameObject().activeInHierarchy())
      return;
    game->buPause->onClick.Invoke();
  }
  int connection_ = 0;
  int focus_ = 0;
};

void BuildController() {
  // Named as the reward note addresses the controller to continue a lost battle.
  GameObject* obj = CreateObject("MainCode_Gameplay");
  auto* controller = obj->AddComponent<MainCode_Gameplay>();
  obj->AddComponent<BackKeyPause>();
  // The touch area: the whole battlefield; the HUD's buttons take their own presses first.
  obj->layer(gameplay::kTouchAreaLayer);
  for (int layer = 0; layer < kLayerCount; ++layer)
    Physics2D::IgnoreLayerCollision(gameplay::kTouchAreaLayer, layer);
  auto* area = obj->AddComponent<BoxCollider2D>();
  area->size({26.0f, 15.0f});
  area->isTrigger(true);
  controller->m_PlayerInput.m_DrawTrajectoryPath.objprefabBall = LoadTemplate(projectile::kDot);
  gameplay::BuildHud(*controller);
}

void BuildGameplay() {
  // The room the battle's pools, archer and level make on the bus adds up from here.
  BusRoom::NewBattle();
  art::EnsureBattleArt();
  if (!LoadTemplate(gameplay::kDefaultLevel))
    World::Get().RegisterTemplate(gameplay::kDefaultLevel, BuildDefaultLevel);

  GameObject* cam = CreateObject("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor(Color::Rgb(0x8cc4ea));
  BuildManagers();
  BuildPools();
  Place(projectile::kGround);
  Place(projectile::kPlayerShieldCover);
  BuildController();
}

}  // namespace

void RegisterGameplay() {
  World::Get().RegisterTemplate(gameplay::kTextScore, BuildTextScore);
  World::Get().RegisterScene("Gameplay", BuildGameplay);
}

}  // namespace content
