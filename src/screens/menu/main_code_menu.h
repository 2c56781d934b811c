#pragma once
// The menu scene's controller: the mode buttons that start a battle, the archer's strength and
// the progress of both modes, the tab panels, the equipment lists, the settings, the gifts and
// the free coins of a rewarded video.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "engine/render/render.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Button;
class Text;
struct Template;
}  // namespace engine
class CharacterInMenu;
class ThePlayerData;
class TheWeaponManager;

namespace panel_manager_names {
#define ARROWDUEL_PANEL_TYLE_MEMBERS(X) X(weapon) X(outfit) X(battle) X(support) X(video_reward)
NAMED_ENUM(PanelTyle, ARROWDUEL_PANEL_TYLE_MEMBERS)
}  // namespace panel_manager_names

// The menu's tabs: one panel open at a time, its button tinted as selected.
struct PanelManager {
  using PanelTyle = panel_manager_names::PanelTyle;

  struct UnitPanel {
    PanelTyle ePanelTyle = PanelTyle::battle;
    PanelManager* m_PanelManager = nullptr;
    engine::Ref<engine::Button> buButton;
    engine::Ref<engine::GameObject> objPanel;

    void Init(PanelManager& _panelManager);
    void ClickButton();
    void Acive(bool _active);
  };

  engine::Color coActive{1, 1, 1, 1};
  engine::Color coUnactive{0.6f, 0.6f, 0.6f, 1};
  std::vector<UnitPanel> LIST_PANEL;

  // Binds the tab buttons and opens the battle tab.
  void Init();
  void Show(PanelTyle _panel);
};

// One equipment list: a row of the matching shop kind for each item the player's archer may
// carry, made from the row template under the list's parent.
struct ItemPanel {
  TheEnumManager::KIND_OF_ITEM eKindOfItem = TheEnumManager::KIND_OF_ITEM::weapon;
  engine::Ref<engine::Button> buCallPanel;  // none for a list that is always open
  engine::Ref<engine::GameObject> objPanel;
  engine::Ref<engine::GameObject> mTranParent;
  const engine::Template* objSampleTrack = nullptr;
  engine::Vec2 vOriginalPosButton;

  void Init();
  void Active(bool _active);
};

// The three lists of the weapon tab (bows, shields, hats) and their switch buttons.
struct ItemPanelManager {
  engine::Ref<engine::Button> buCallPanel_Weapon, buCallPanel_Shield, buCallPanel_Hat;
  std::vector<ItemPanel> LIST_ITEMS_PANEL;

  void Init();
  void SetButton(engine::Button* _bu);
};

// What the strength labels show for the equipped items.
struct PlayerStrength {
  int hp = 0, shield = 0, hat = 0, damage = 0;
};

class MainCode_Menu : public engine::Component, public engine::SingleInstance<MainCode_Menu> {
 public:
  engine::Ref<engine::GameObject> objTextTest;
  engine::Ref<engine::Button> buPlayMode_Campain, buPlayMode_Nightmare, buVideoReward, buSetting,
      buFreeCoin, buFreeCoinMain;
  engine::Ref<engine::Text> txtFreeCoin;
  engine::Ref<engine::Text> txtCampaint_CurrentLevel, txtCampaint_HighScore;
  engine::Ref<engine::Text> txtNightmare_CurrentLevel, txtNightmare_HighScore;
  engine::Ref<engine::Text> txtPlayer_Hp, txtPlayer_Shield, txtPlayer_Hat, txtPlayer_Damage;
  engine::Ref<CharacterInMenu> m_MainCharacter;
  PanelManager m_PanelManager;
  ItemPanelManager m_ItemPanelManager;
  ItemPanel m_OutfitPanel;

  void HandleOnUpdateInfo();
  void ShowPlayerInfo(bool _active);
  void SetButton(engine::Button* _bu);
  void ShowButtonWatchAd();

  // The archer's health, defences and damage with what the profile wears.
  static PlayerStrength StrengthOf(const ThePlayerData& profile, TheWeaponManager& catalogue);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowProgress();
  void PlayMode(TheEnumManager::GAME_MODE mode);
  void WatchVideoForFreeCoins();
};
