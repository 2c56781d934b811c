#include "content/menu/menu_scene.h"

#include <string>

#include "ads/the_ads_manager.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "content/fighters/fighters.h"
#include "content/menu/menu_art.h"
#include "content/popups/popups.h"
#include "content/popups/widgets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "progression/outfit/character_in_menu.h"
#include "screens/menu/main_code_menu.h"
#include "screens/menu/menu_back_key.h"
#include "screens/popups/popup_motion.h"
#include "screens/sound_players.h"
#include "screens/the_ui_manager.h"

namespace content::menu {
using namespace engine;

namespace {

// The archer stands large on the meadow's grass at the left, clear of the strength plates.
constexpr Vec2 kArcherAt{-8.7f, art::kGroundY};
constexpr float kArcherScale = 2.1f;
// From a fighter's root down to its soles, at scale 1.
constexpr float kRootOverSoles = 0.64f;

CharacterInMenu* PlaceArcher() {
  const Template* t = LoadTemplate(fighters::kMenuArcher);
  if (!t) return nullptr;
  // Placed before it wakes: it keeps where it stands to come back to.
  GameObject* archer =
      World::Get().Instantiate(*t, kArcherAt + Vec2{0, kRootOverSoles * kArcherScale}, 0.0f);
  archer->name("MenuArcher");
  archer->transform().localScale({kArcherScale, kArcherScale});
  // Its shadow on the grass goes where it goes.
  GameObject* shadow = CreateObject("ArcherShadow", &archer->transform());
  shadow->transform().localPosition({0.12f, -kRootOverSoles + 0.01f});
  shadow->transform().localScale({0.62f, 0.62f});
  shadow->AddComponent<SpriteRenderer>(Sprites::Find("Menu/shadow"))->sortingOrder(-4);
  return archer->GetComponent<CharacterInMenu>();
}

void BuildQuitQuestion(GameObject& controller) {
  // Above the popups, below the ad layer's panels.
  GameObject* canvas = ui::MakeCanvas("MenuQuitCanvas", 60);
  auto* back = controller.AddComponent<MenuBackKey>();
  Image* dim =
      ui::MakeImage("MenuQuit", &canvas->transform(), nullptr, Color{0.02f, 0.03f, 0.08f, 0.62f});
  dim->GetComponent<RectTransform>()->Stretch();
  Image* panel = ui::MakeImage("Panel", &dim->transform(), Sprites::Find("Popups/panel"));
  panel->type(ImageType::Sliced);
  panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {820, 460});
  panel->gameObject().AddComponent<PopupAppear>();
  Text* q =
      ui::MakeText("Question", &panel->transform(), "要退出游戏吗？", 60, Color::Rgb(0x4a2a14));
  q->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 70}, {700, 100});
  back->buQuit =
      widgets::PopupButton("MenuQuitYesButton", &panel->transform(), "退出", "red", {-180, -100});
  back->buStay =
      widgets::PopupButton("MenuQuitNoButton", &panel->transform(), "继续玩", "green", {180, -100});
  back->objQuestion = &dim->gameObject();
  dim->gameObject().SetActive(false);
}

void BuildMenu() {
  EnsureMenuArt();
  GameObject* cam = CreateObject("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor(Color::Rgb(0x8cc4ea));
  // The sound players and the ad facade live for the whole run; the first scene that needs
  // them makes them.
  StartSoundPlayers();
  StartAdsFacade();
  if (const Template* popups = LoadTemplate(popups::kMenuPopups))
    Instantiate(*popups);
  else
    CreateObject("TheUiManager")->AddComponent<TheUiManager>();
  if (const Template* bg = LoadTemplate(BackgroundPath(0))) Instantiate(*bg);

  GameObject* obj = CreateObject("MainCode_Menu");
  auto* menu = obj->AddComponent<MainCode_Menu>();
  menu->m_MainCharacter = PlaceArcher();
  BuildMenuCanvas(*menu);
  BuildQuitQuestion(*obj);
}

}  // namespace

void RegisterMenu() { World::Get().RegisterScene("Menu", BuildMenu); }

}  // namespace content::menu
