#include "screens/menu/main_code_menu.h"

#include <string>

#include "ads/sdk_manager.h"
#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/character_in_menu.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/menu/menu_rows.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using engine::Log;
using engine::Str;
using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;
using ZEQAdManager::ZEQGlobal;

namespace {

// A selected list's button sits lower by a quarter of a world unit, in the interface's
// reference pixels (the camera shows 14 units over 1080 of them).
constexpr float kCallButtonDrop = 0.25f * 1080.0f / 14.0f;

engine::RectTransform* RectOf(engine::Button* b) {
  return b ? b->GetComponent<engine::RectTransform>() : nullptr;
}

void Tint(engine::Button* b, engine::Color c) {
  if (!b) return;
  if (auto* image = b->GetComponent<engine::Image>()) image->color(c);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text(text);
}

// The object a label hangs from: its plate with the icon, switched as one.
void ShowParent(const engine::Ref<engine::Text>& label, bool on) {
  engine::Text* t = label.get();
  if (!t) return;
  if (engine::Transform* parent = t->transform().parent()) parent->gameObject().SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tabs

void PanelManager::UnitPanel::Init(PanelManager& _panelManager) {
  m_PanelManager = &_panelManager;
  engine::Button* button = buButton.get();
  if (!button) return;
  // The record lives in the controller; the button asks for the controller before it calls.
  engine::Ref<MainCode_Menu> menu(MainCode_Menu::Instance());
  PanelTyle kind = ePanelTyle;
  button->onClick.AddListener([menu, kind] {
    if (!menu) return;
    for (UnitPanel& p : menu->m_PanelManager.LIST_PANEL)
      if (p.ePanelTyle == kind) {
        p.ClickButton();
        return;
      }
  });
}

void PanelManager::UnitPanel::ClickButton() {
  PlaySound(SOUND::ui_click_next);
  if (m_PanelManager) m_PanelManager->Show(ePanelTyle);
}

void PanelManager::UnitPanel::Acive(bool _active) {
  if (m_PanelManager)
    Tint(buButton.get(), _active ? m_PanelManager->coActive : m_PanelManager->coUnactive);
  if (engine::GameObject* panel = objPanel.get()) panel->SetActive(_active);
}

void PanelManager::Init() {
  for (UnitPanel& p : LIST_PANEL) p.Init(*this);
  for (UnitPanel& p : LIST_PANEL)
    if (p.ePanelTyle == PanelTyle::battle) p.ClickButton();
}

void PanelManager::Show(PanelTyle _panel) {
  for (UnitPanel& p : LIST_PANEL) p.Acive(p.ePanelTyle == _panel);
  MainCode_Menu* menu = MainCode_Menu::Instance();
  CharacterInMenu* archer = menu ? menu->m_MainCharacter.get() : nullptr;
  switch (_panel) {
    case PanelTyle::weapon:
    case PanelTyle::outfit:
    case PanelTyle::battle:
      if (archer) archer->Active(true);
      if (menu) menu->ShowPlayerInfo(true);
      break;
    case PanelTyle::support:
      if (archer) archer->Active(false);
      if (menu) menu->ShowPlayerInfo(false);
      break;
    case PanelTyle::video_reward:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Equipment lists

void ItemPanel::Init() {
  if (engine::RectTransform* rect = RectOf(buCallPanel.get()))
    vOriginalPosButton = rect->anchoredPosition();
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  CharacterData* archer =
      catalogue ? catalogue->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character)
                : nullptr;
  engine::GameObject* parent = mTranParent.get();
  if (!archer || !parent || !objSampleTrack) {
    Log::Debug(Str("Menu: the ", TheEnumManager::ToString(eKindOfItem),
                   " list has no catalogue, parent or row template"));
    return;
  }
  auto add = [&](auto member) {
    engine::GameObject* row = engine::Instantiate(*objSampleTrack, &parent->transform());
    row->transform().localScale({1, 1});
    row->transform().localPosition({0, 0});
    // Each row's name is its own, so that a script can press it.
    row->name(row->name() + "_" + std::string(TheEnumManager::ToString(member)));
    row->SetActive(true);
    menu_rows::Setup(*row, member);
  };
  using KIND = TheEnumManager::KIND_OF_ITEM;
  switch (eKindOfItem) {
    case KIND::weapon:
      for (auto w : archer->_LIST_CONFIG_WEAPON) add(w);
      break;
    case KIND::shield:
      for (auto s : archer->LIST_CONFIG_SHIELD) add(s);
      break;
    case KIND::hat:
      for (auto h : archer->LIST_CONFIG_HAT) add(h);
      break;
    case KIND::outfit:
      for (auto a : archer->LIST_CONFIG_ARMOR) add(a);
      break;
  }
}

void ItemPanel::Active(bool _active) {
  if (engine::GameObject* panel = objPanel.get()) panel->SetActive(_active);
  engine::Button* button = buCallPanel.get();
  if (!button) return;
  if (engine::RectTransform* rect = RectOf(button))
    rect->anchoredPosition(_active ? vOriginalPosButton - engine::Vec2{0, kCallButtonDrop}
                                   : vOriginalPosButton);
  Tint(button, _active ? engine::Color{1, 1, 1, 1} : engine::Color{0.9f, 0.9f, 0.9f, 0.9f});
}

void ItemPanelManager::Init() {
  engine::Ref<MainCode_Menu> menu(MainCode_Menu::Instance());
  for (engine::Button* b :
       {buCallPanel_Weapon.get(), buCallPanel_Shield.get(), buCallPanel_Hat.get()})
    if (b)
      b->onClick.AddListener([menu, b] {
        if (menu) menu->m_ItemPanelManager.SetButton(b);
      });
  for (ItemPanel& p : LIST_ITEMS_PANEL) p.Init();
  SetButton(buCallPanel_Weapon.get());
}

void ItemPanelManager::SetButton(engine::Button* _bu) {
  PlaySound(SOUND::ui_click_next);
  for (ItemPanel& p : LIST_ITEMS_PANEL) p.Active(p.buCallPanel.get() == _bu);
}

// ---------------------------------------------------------------------------------------------
// The controller

void MainCode_Menu::Awake() {
  if (!Instance()) ClaimInstance(this, false);
  ShowButtonWatchAd();
  InvokeRepeating(
      "ShowButtonWatchAd", [this] { ShowButtonWatchAd(); }, 1.0f, 1.0f);
}

void MainCode_Menu::OnDestroy() { ReleaseInstance(this); }

void MainCode_Menu::OnEnable() {
  TheEventManager::OnUpdateInfo += GameEvent(this, &MainCode_Menu::HandleOnUpdateInfo);
}

void MainCode_Menu::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &MainCode_Menu::HandleOnUpdateInfo);
}

void MainCode_Menu::Start() {
  if (SDKManager* sdk = SDKManager::GetInstance()) sdk->AdShowRequest_Orbel(2, 201, "");
  engine::GameObject* cam = engine::Find("Main Camera");
  if (TheUiManager* ui = TheUiManager::Instance())
    ui->SetCameraForPopupCanvas(cam ? cam->GetComponent<engine::Camera>() : nullptr);
  m_PanelManager.Init();
  m_OutfitPanel.Init();
  Invoke(
      "InitItemPanels",
      [this] {
        m_ItemPanelManager.Init();
        if (MusicManager* music = MusicManager::Instance()) music->Play();
      },
      0.05f);
  for (engine::Button* b :
       {buPlayMode_Campain.get(), buPlayMode_Nightmare.get(), buVideoReward.get(), buSetting.get(),
        buFreeCoin.get(), buFreeCoinMain.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
  ShowProgress();
  TheEventManager::PostGameEvent_OnUpdateInfo();
  TheDataManager* data = TheDataManager::Instance();
  if (data && data->eMode == TheEnumManager::MODE::Release)
    if (engine::GameObject* test = objTextTest.get()) test->SetActive(false);
  engine::Trace::Event("scene_started", {{"scene", "Menu"}});
}

void MainCode_Menu::ShowProgress() {
  TheDataManager* data = TheDataManager::Instance();
  if (!data) return;
  const ThePlayerData& p = data->THE_DATA_PLAYER;
  // The stored level is the one to play next: the label shows the last one passed.
  SetText(txtCampaint_CurrentLevel, Str("关卡 ", p.iCampaint_CurrentLevel - 1));
  SetText(txtCampaint_HighScore, Str("最高 ", p.iCampaint_HighScore));
  SetText(txtNightmare_CurrentLevel, Str("关卡 ", p.iNightmare_CurrentLevel - 1));
  SetText(txtNightmare_HighScore, Str("最高 ", p.iNightmare_HighScore));
}

void MainCode_Menu::SetButton(engine::Button* _bu) {
  if (!_bu) return;
  TheUiManager* ui = TheUiManager::Instance();
  if (_bu == buPlayMode_Campain.get()) {
    PlayMode(TheEnumManager::GAME_MODE::campain);
  } else if (_bu == buPlayMode_Nightmare.get()) {
    PlayMode(TheEnumManager::GAME_MODE::nightmare);
  } else if (_bu == buVideoReward.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui) ui->ShowPopup(POP_UP::video_reward);
  } else if (_bu == buSetting.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui) ui->ShowPopup(POP_UP::setting);
    if (SDKManager* sdk = SDKManager::GetInstance())
      sdk->AdShowRequest_Orbel(3, 1001, "主界面点击设置");
  } else if (_bu == buFreeCoin.get()) {
    WatchVideoForFreeCoins();
  } else if (_bu == buFreeCoinMain.get()) {
    Log::Debug("点击免费金币");
    WatchVideoForFreeCoins();
  }
}

void MainCode_Menu::PlayMode(TheEnumManager::GAME_MODE mode) {
  PlaySound(SOUND::ui_start_battle);
  // In memory only: the next save of the profile writes it.
  if (TheDataManager* data = TheDataManager::Instance()) data->THE_DATA_PLAYER.eGAME_MODE = mode;
  if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadScene(TheUiManager::SCENE::Gameplay);
  ZEQGlobal::StartAds().CallAds("ins2");
}

void MainCode_Menu::WatchVideoForFreeCoins() {
  PlaySound(SOUND::ui_click_next);
  ZEQGlobal::StartAds().CallAds("video", [] {
    if (TheAdsManager* ads = TheAdsManager::Instance())
      ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
  });
}

void MainCode_Menu::ShowButtonWatchAd() {
  engine::Button* button = buFreeCoin.get();
  if (!button) return;
  TheAdsManager* ads = TheAdsManager::Instance();
  if (!ads || !ads->isReadyRewardedVideoAd()) {
    button->gameObject().SetActive(false);
    return;
  }
  button->gameObject().SetActive(true);
  TheDataManager* data = TheDataManager::Instance();
  const IAPdata* pack =
      data ? data->m_IapMananger.GetIapPack(TheEnumManager::IAP_PACKAGE::pack_FreeCoin) : nullptr;
  if (pack) SetText(txtFreeCoin, Str("+", pack->iCoinToAdd));
}

PlayerStrength MainCode_Menu::StrengthOf(const ThePlayerData& profile,
                                         TheWeaponManager& catalogue) {
  PlayerStrength s;
  const WeaponData* weapon = catalogue.GetWeapon(profile.WEAPON_IN_USE);
  const ShieldData* shield = catalogue.GetShield(profile.SHIELD_IN_USE);
  const HatData* hat = catalogue.GetHat(profile.HAT_N_USE);
  const ArmorData* armor = catalogue.GetArmor(profile.CURRENT_ARMOR);
  if (weapon) s.damage = weapon->iBaseDamage;
  if (shield) s.shield = shield->iConfig_BaseDefense;
  const CharacterData* archer =
      catalogue.GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character);
  int hp = archer ? archer->BASE_HP(profile.CURRENT_LEVEL(), profile.eGAME_MODE) : 0;
  if (hat) {
    s.hat = hat->iConfig_Headshot;
    hp += static_cast<int>(static_cast<float>(hat->iConfig_HpExtral) / 100.0f *
                           static_cast<float>(hp));
  }
  if (armor) {
    int a = armor->iConfig_HP;
    if (shield)
      a += static_cast<int>(static_cast<float>(shield->iConfig_HpArmorExtral) *
                            static_cast<float>(a) / 100.0f);
    hp += a;
    int base = weapon ? weapon->iBaseDamage : 0;
    s.damage = base + static_cast<int>(static_cast<float>(armor->iConfig_DamageExtral) *
                                       static_cast<float>(base) / 100.0f);
  }
  s.hp = hp;
  return s;
}

void MainCode_Menu::HandleOnUpdateInfo() {
  TheDataManager* data = TheDataManager::Instance();
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  if (!data || !catalogue) return;
  PlayerStrength s = StrengthOf(data->THE_DATA_PLAYER, *catalogue);
  SetText(txtPlayer_Shield, std::to_string(s.shield));
  SetText(txtPlayer_Hat, std::to_string(s.hat));
  SetText(txtPlayer_Damage, std::to_string(s.damage));
  SetText(txtPlayer_Hp, std::to_string(s.hp));
}

void MainCode_Menu::ShowPlayerInfo(bool _active) {
  for (const engine::Ref<engine::Text>* label :
       {&txtPlayer_Hp, &txtPlayer_Shield, &txtPlayer_Hat, &txtPlayer_Damage})
    ShowParent(*label, _active);
}
