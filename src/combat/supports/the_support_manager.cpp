#include "combat/supports/the_support_manager.h"

#include "combat/fighters/character.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/item_data.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using TheEnumManager::SUPPORT;
using SOUND = TheSoundManager::SOUND;

namespace {
engine::Ref<TheSupportManager> g_instance;

const SupportData* Data(SUPPORT support) {
  const TheWeaponManager* catalogue = TheWeaponManager::Instance();
  const TheWeaponManager::Support* s = catalogue ? catalogue->GetSupport(support) : nullptr;
  return s ? &s->_supportData : nullptr;
}

SOUND SoundOf(SUPPORT support) {
  switch (support) {
    case SUPPORT::supper_arrow:
      return SOUND::sfx_support_super_arrow;
    case SUPPORT::freeze:
      return SOUND::sfx_support_freeze;
    case SUPPORT::more_hp:
      return SOUND::sfx_support_morehp;
    case SUPPORT::shield:
      break;
  }
  return SOUND::sfx_support_shield;
}

// Each support's key and gamepad button, in the order of the buttons on the HUD.
struct SupportKey {
  SUPPORT support;
  engine::KeyCode key;
  engine::GamepadButton pad;
};
constexpr SupportKey kKeys[] = {
    {SUPPORT::supper_arrow, engine::KeyCode::Alpha1, engine::GamepadButton::LeftShoulder},
    {SUPPORT::freeze, engine::KeyCode::Alpha2, engine::GamepadButton::RightShoulder},
    {SUPPORT::more_hp, engine::KeyCode::Alpha3, engine::GamepadButton::West},
    {SUPPORT::shield, engine::KeyCode::Alpha4, engine::GamepadButton::North},
};
}  // namespace

// ---- UnitSupport ------------------------------------------------------------------------

void UnitSupport::Init(TheSupportManager& manager) {
  const ThePlayerData* profile =
      TheDataManager::Instance() ? &TheDataManager::Instance()->THE_DATA_PLAYER : nullptr;
  const SupportData* data = Data(eSupport);
  iValue = data && profile ? data->GetCurrentValue(*profile) : 0;
  // The tap reaches the manager's record while the manager lives (the button may outlive it).
  if (engine::Button* button = buActive.get())
    button->onClick.AddListener([owner = engine::Ref<TheSupportManager>(&manager), s = eSupport] {
      if (TheSupportManager* m = owner.get())
        if (UnitSupport* unit = m->GetSupport(s)) unit->Active();
    });
  ShowInfo();
  fCountTime = fTimeDelay;
}

void UnitSupport::ShowInfo() {
  if (iValue >= 1) {
    if (txtValue) txtValue->text(std::to_string(iValue));
    return;
  }
  if (txtValue) txtValue->text("+");
  if (imaBlack) imaBlack->fillAmount(1.0f);
}

void UnitSupport::Update() {
  if (iValue < 1) return;
  if (fCountTime > 0) fCountTime -= engine::Time::deltaTime();
  if (imaBlack) imaBlack->fillAmount(fTimeDelay > 0 ? fCountTime / fTimeDelay : 0.0f);
}

bool UnitSupport::IsReady() const {
  const Character* player = Character::Instance();
  if (!player || player->isDie()) return false;
  if (iValue < 1 || fCountTime > 0) return false;
  if (eSupport == SUPPORT::more_hp && player->FACTOR_HP() >= 1.0f) return false;
  return true;
}

void UnitSupport::Active() {
  const SupportHost* host = SupportHost::Current();
  if (!host || !host->BattleInPlay()) return;
  if (!IsReady()) {
    engine::Log::Debug("Ohh..");
    return;
  }
  const SupportData* data = Data(eSupport);
  fTimeDelay = fCountTime = data ? data->fProccessTime : kStartDelay;
  --iValue;
  ShowInfo();
  // Saved at once: a support spent is spent, whatever happens to the run afterwards.
  if (TheDataManager* saves = TheDataManager::Instance(); saves && data)
    saves->SetSupportValue(*data, iValue);
  PlaySound(SoundOf(eSupport));
  TheEventManager::PostSupportEvent_OnActivedSupport(eSupport);
}

// ---- TheSupportManager ------------------------------------------------------------------

TheSupportManager* TheSupportManager::Instance() { return g_instance.get(); }

UnitSupport* TheSupportManager::GetSupport(SUPPORT _support) {
  for (UnitSupport& unit : LIST_SUPPORT)
    if (unit.eSupport == _support) return &unit;
  return nullptr;
}

void TheSupportManager::Awake() {
  if (!g_instance) g_instance = engine::Ref<TheSupportManager>(this);
}

void TheSupportManager::OnDestroy() {
  if (g_instance.get() == this) g_instance = nullptr;
}

void TheSupportManager::Start() {
  for (UnitSupport& unit : LIST_SUPPORT) unit.Init(*this);
}

void TheSupportManager::Update() {
  for (UnitSupport& unit : LIST_SUPPORT) unit.Update();
  ReadKeys();
}

void TheSupportManager::ReadKeys() {
  // A popup over the battle takes the keys (the buttons are covered then too).
  if (TheUiManager* ui = TheUiManager::Instance(); ui && ui->isShowing()) return;
  for (const SupportKey& k : kKeys)
    if (engine::Input::GetKeyDown(k.key) || engine::Input::GetGamepadButtonDown(k.pad))
      if (UnitSupport* unit = GetSupport(k.support)) unit->Active();
}
