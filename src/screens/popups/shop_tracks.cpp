#include "screens/popups/shop_tracks.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/in_app_purchase_manager.h"
#include "progression/shop.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/popups/note.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;
using engine::Color;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kPriceRed = Color::Rgb(0xff5a46);

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
void Show(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->gameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, std::string s) {
  if (t) t->text(std::move(s));
}
void Tint(const engine::Ref<engine::Image>& image, Color c) {
  if (image) image->color(c);
}
void Tint(const engine::Ref<engine::Text>& text, Color c) {
  if (text) text->color(c);
}
std::string Percent(int n) { return "+" + std::to_string(n) + "%"; }

// A refusal the player reads in the notice.
void ShowNote(const char* content) {
  if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(POP_UP::note);
  Note::SetNote(content);
}

ThePlayerData* Profile() {
  TheDataManager* data = TheDataManager::Instance();
  return data ? &data->THE_DATA_PLAYER : nullptr;
}

}  // namespace

engine::Sprite* ShopPicture(const std::string& picture) {
  constexpr std::string_view kItems = "Items/";
  if (picture.starts_with(kItems))
    if (engine::Sprite* sharp = engine::Sprites::Find("Icons/" + picture.substr(kItems.size())))
      return sharp;
  return engine::Sprites::Find(picture);
}

// ---- weapons, shields, hats, armours ------------------------------------------------------

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::Awake() {
  for (engine::Button* b : {buChoose.get(), buBack.get(), buBuy.get(), buRemove.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::OnEnable() {
  TheEventManager::OnUpdateInfo += GameEvent(this, &ShopTrackWearable::HandleUpdateInfo);
  // A row brought back (a list's page turned) shows the profile as it is now.
  HandleUpdateInfo();
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &ShopTrackWearable::HandleUpdateInfo);
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::Update() {
  vEuler.z -= 0.1f;
  if (objRay) objRay->transform().localRotation(vEuler.z);
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::Fill(const std::string& picture, std::string value) {
  // Each copied row answers to its own name, so a script presses the row it means.
  gameObject().name(std::string(S::kObjectPrefix) +
                    std::string(engine::MemberName(self().ItemKey())));
  if (imaIcon) imaIcon->sprite(ShopPicture(picture));
  SetText(txtValue, std::move(value));
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::HandleUpdateInfo() {
  const D* item = self().ItemData();
  ThePlayerData* profile = Profile();
  if (!item || !profile) return;  // not set up yet
  Show(objBuyingFrame, false);
  Show(objRay, false);
  const bool bought = item->ACTIVED(*profile);
  const bool worn = bought && item->IS_CURRENT(*profile);
  if (imaTrack) imaTrack->sprite(bought ? sprTrackYellow : spriTrackBlue);
  SetText(txtPrice, !bought ? std::to_string(item->PRICE())
                    : worn  ? S::kEquipedText
                            : S::kEquipText);
  Show(objPriceCoin, !bought);
  Show(objRay, worn);
  if constexpr (S::kRemovable) Show(buRemove, worn);
  const bool unlocked = item->UNLOCK(*profile);
  Tint(imaLock, unlocked ? Color{1, 1, 1, 0} : kWhite);
  Tint(imaIcon, unlocked ? kWhite : Color{1, 1, 1, 0.4f});
  const bool levelText =
      !unlocked && (S::kLevelTextAtUnlockLevel ||
                    profile->CURRENT_LEVEL_TO_UNLOCK_ITEM() < item->LEVEL_UNLOCK());
  SetText(txtRequestLevel, levelText ? "LVL " + std::to_string(item->LEVEL_UNLOCK()) : "");
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::SetButton(engine::Button* button) {
  if (!button) return;
  TheDataManager* data = TheDataManager::Instance();
  const D* item = self().ItemData();
  if (button == buBuy.get()) {
    Buy();
  } else if (button == buBack.get()) {
    PlaySound(SOUND::ui_click_back);
    Show(objBuyingFrame, false);
  } else if (button == buRemove.get()) {
    Remove();
  } else if (button == buChoose.get() && item && data) {
    switch (shop::Choose(*item, data->THE_DATA_PLAYER, data->eMode)) {
      case shop::Choice::equip:
        engine::Log::Debug("ACTIVED");
        shop::Equip(*data, *item);
        TheEventManager::PostGameEvent_OnChangeOutfit();
        TheEventManager::PostGameEvent_OnUpdateInfo();
        PlaySound(S::kEquipSound);
        break;
      case shop::Choice::not_enough_level:
        engine::Log::Debug("Not enought level");
        ShowNote("not_enough_level_to_unlock");
        PlaySound(SOUND::ui_click_next);
        break;
      case shop::Choice::at_unlock_level:
        PlaySound(SOUND::ui_click_back);
        break;
      case shop::Choice::not_enough_coin:
        PlaySound(SOUND::ui_show_popup);
        ShowNote("not_enough_coin");
        engine::Log::Debug("Not ennough coin");
        break;
      case shop::Choice::confirm:
        PlaySound(SOUND::ui_click_next);
        Show(objBuyingFrame, true);
        break;
    }
  }
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::Buy() {
  TheDataManager* data = TheDataManager::Instance();
  const D* item = self().ItemData();
  if (!item || !data) return;
  if (!shop::Buy(*data, *item)) {
    // Bought already, or the coins went on something else since the frame opened.
    bool bought = item->ACTIVED(data->THE_DATA_PLAYER);
    HandleUpdateInfo();
    if (bought) return;
    PlaySound(SOUND::ui_show_popup);
    ShowNote("not_enough_coin");
    engine::Log::Debug("Not ennough coin");
    return;
  }
  PlaySound(SOUND::sfx_coin);
  TheEventManager::PostGameEvent_OnUpdateInfo();
  self().Setup(self().ItemKey());
  Show(objBuyingFrame, false);
}

template <class S, class D, class I>
void ShopTrackWearable<S, D, I>::Remove() {
  TheDataManager* data = TheDataManager::Instance();
  const D* item = self().ItemData();
  if (!item || !data) return;
  shop::Remove(*data, *item);
  TheEventManager::PostGameEvent_OnChangeOutfit();
  TheEventManager::PostGameEvent_OnUpdateInfo();
  PlaySound(SOUND::ui_click_back);
}

template class ShopTrackWearable<ShopTrackWeapon, WeaponData, TheEnumManager::WEAPON>;
template class ShopTrackWearable<ShopTrackShield, ShieldData, TheEnumManager::SHIELD>;
template class ShopTrackWearable<ShopTrackHat, HatData, TheEnumManager::HAT>;
template class ShopTrackWearable<ShopTrackArmor, ArmorData, TheEnumManager::ARMOR>;

namespace {
TheWeaponManager* Items() { return TheWeaponManager::Instance(); }
}  // namespace

void ShopTrackWeapon::Setup(TheEnumManager::WEAPON weapon) {
  eWeapon = weapon;
  WEAPON_DATA = Items() ? Items()->GetWeapon(weapon) : nullptr;
  if (!WEAPON_DATA) return;
  Fill(WEAPON_DATA->sprWeapon, std::to_string(WEAPON_DATA->iBaseDamage));
  HandleUpdateInfo();
}

void ShopTrackShield::Setup(TheEnumManager::SHIELD shield) {
  if (shield == TheEnumManager::SHIELD::none) return;
  eShield = shield;
  SHIELD_DATA = Items() ? Items()->GetShield(shield) : nullptr;
  if (!SHIELD_DATA) return;
  Fill(SHIELD_DATA->sprIcon, std::to_string(SHIELD_DATA->iConfig_BaseDefense));
  SetText(txtName, SHIELD_DATA->strName);
  SetText(txtArmorHpExtral, Percent(SHIELD_DATA->iConfig_HpArmorExtral));
  HandleUpdateInfo();
}

void ShopTrackHat::Setup(TheEnumManager::HAT hat) {
  if (hat == TheEnumManager::HAT::none) return;
  eHat = hat;
  HAT_DATA = Items() ? Items()->GetHat(hat) : nullptr;
  if (!HAT_DATA) return;
  Fill(HAT_DATA->sprIcon, std::to_string(HAT_DATA->iConfig_Headshot));
  SetText(txtName, HAT_DATA->strName);
  SetText(txtHpExtral, Percent(HAT_DATA->iConfig_HpExtral));
  HandleUpdateInfo();
}

void ShopTrackArmor::Setup(TheEnumManager::ARMOR armor) {
  eArmor = armor;
  ARMOR_DATA = Items() ? Items()->GetArmor(armor) : nullptr;
  if (!ARMOR_DATA) return;
  Fill(ARMOR_DATA->sprIcon, "+" + std::to_string(ARMOR_DATA->iConfig_HP));
  SetText(txtName, ARMOR_DATA->strName);
  SetText(txtDamageExtral, Percent(ARMOR_DATA->iConfig_DamageExtral));
  HandleUpdateInfo();
}

// ---- supports -----------------------------------------------------------------------------

const SupportData* ShopTrackSupport::Record() const {
  const TheWeaponManager::Support* s = Items() ? Items()->GetSupport(eSupport) : nullptr;
  return s ? &s->_supportData : nullptr;
}

void ShopTrackSupport::Start() {
  imaTrack = GetComponent<engine::Image>();
  if (engine::Button* b = buBuy.get()) b->onClick.AddListener([this] { Buy(); });
  if (const SupportData* s = Record()) {
    if (imaIcon) imaIcon->sprite(ShopPicture(s->sprIcon));
    SetText(txtName, s->strName);
    SetText(txtContent, s->strContent);
  }
  _started = true;
  HandleUpdateInfo();
}

void ShopTrackSupport::OnEnable() {
  TheEventManager::OnUpdateInfo += GameEvent(this, &ShopTrackSupport::HandleUpdateInfo);
  HandleUpdateInfo();
}

void ShopTrackSupport::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &ShopTrackSupport::HandleUpdateInfo);
}

void ShopTrackSupport::HandleUpdateInfo() {
  const SupportData* s = Record();
  ThePlayerData* profile = Profile();
  if (!_started || !s || !profile) return;
  const int stock = s->GetCurrentValue(*profile);
  SetText(txtValue, std::to_string(stock) + "+1");
  SetText(txtPrive, std::to_string(s->iPrice));
  const bool have = stock > 0;
  Tint(imaIcon, have ? kWhite : Color{0.9f, 0.9f, 0.9f, 0.9f});
  Tint(imaTrack, have ? kWhite : Color{0.6f, 0.6f, 0.6f, 1});
  Tint(txtPrive, have ? kPriceRed : kWhite);
}

void ShopTrackSupport::Buy() {
  TheDataManager* data = TheDataManager::Instance();
  const SupportData* s = Record();
  if (!data || !s) return;
  if (!shop::BuySupport(*data, *s)) {
    PlaySound(SOUND::ui_show_popup);
    ShowNote("not_enough_coin");
    engine::Log::Debug("not enough coin");
    return;
  }
  TheEventManager::PostGameEvent_OnUpdateInfo();
  PlaySound(SOUND::sfx_coin);
}

// ---- coin packs ---------------------------------------------------------------------------

namespace {
// The price as its shortest decimal text ("0.99").
std::string DecimalText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

void ShopTrackIap::Start() {
  TheDataManager* data = TheDataManager::Instance();
  m_IapData = data ? data->m_IapMananger.GetIapPack(eIapPack) : nullptr;
  buBuy = GetComponent<engine::Button>();
  if (engine::Button* b = buBuy.get()) b->onClick.AddListener([this] { Buy(); });
  if (!m_IapData) return;
  SetText(txtPackName, m_IapData->strName);
  SetText(txtContent, m_IapData->strContent);
  const int bonus = m_IapData->iSellOff;
  SetText(txtSellOff, bonus != 0 ? Percent(bonus) : "");
  Show(objSellOff, bonus != 0);
  if (eIapPack == TheEnumManager::IAP_PACKAGE::pack_FreeCoin) {
    SetText(txtPrice, "免费获取");
  } else {
    SetText(txtPrice, DecimalText(m_IapData->fDollarPrice) + " $");
    StartCoroutine(IeLocalPrice());
  }
}

engine::Routine ShopTrackIap::IeLocalPrice() {
  auto local = [this] {
    InAppPurchaseManager* store = InAppPurchaseManager::Instance();
    return store ? store->LocalPrice(eIapPack) : std::nullopt;
  };
  co_await engine::WaitUntil([local] { return local().has_value(); });
  if (auto price = local()) SetText(txtPrice, *price);
}

void ShopTrackIap::Buy() {
  TheDataManager* data = TheDataManager::Instance();
  if (!data || !m_IapData) return;
  switch (shop::BuyPack(*data, *m_IapData)) {
    case shop::PackPurchase::video:
      PlaySound(SOUND::ui_click_next);
      if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(POP_UP::shop);
      break;
    case shop::PackPurchase::granted:
      PlaySound(SOUND::sfx_coin);
      break;
    case shop::PackPurchase::no_store:
      PlaySound(SOUND::ui_click_next);
      ShowNote("no_store");
      break;
  }
}
