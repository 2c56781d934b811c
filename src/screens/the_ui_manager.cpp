#include "screens/the_ui_manager.h"

#include <cstdio>

#include "ads/zeq/zeq_global.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/the_data_manager.h"
#include "screens/popups/loading.h"

namespace {

// A mailto link carries its parts percent-encoded; the platform refuses a raw line break, and
// a mail program may cut a raw space. The address keeps its '@' and '+' and nothing else that
// a link reads as the start of a field ('?', '&', '#'), so it stays one address.
std::string EncodeMailPart(std::string_view text, std::string_view keep = ":") {
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c >= 0x80 ||
                 keep.find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

engine::GameObject* TheUiManager::PopupObject(POP_UP _popup) const {
  auto i = static_cast<size_t>(_popup);
  if (i >= LIST_POP_UP.size()) return nullptr;
  return LIST_POP_UP[i].objPopup.get();
}

void TheUiManager::ShowPopup(POP_UP _popup) {
  engine::GameObject* obj = PopupObject(_popup);
  if (!obj) {
    engine::Log::Debug(engine::Str("Popup ", engine::MemberName(_popup), " is not in this scene"));
    return;
  }
  if (_popup == POP_UP::loading) HoldCurtain(*obj);
  obj->SetActive(true);
  if (isShowing(POP_UP::loading))
    obj->transform().SetAsLastSibling();
  else
    obj->transform().SetSiblingIndex(static_cast<size_t>(iTotalPopup > 0 ? iTotalPopup - 1 : 0));
  if (_popup == POP_UP::loading) return;
  ShowOnlyTheTop();
  engine::Trace::Event("popup", {{"name", engine::MemberName(_popup)}});
  TheEventManager::PostGameEvent_OnShowPopup();
}

void TheUiManager::HoldCurtain(engine::GameObject& curtain) {
  auto* loading = curtain.GetComponent<Loading>();
  if (!loading) return;
  engine::Ref<TheUiManager> self(this);
  loading->onCovered = [self] {
    if (self) self->HideAll();
  };
  loading->onCleared = [self] {
    if (self) self->HidePopup(POP_UP::loading);
  };
}

void TheUiManager::ShowPopup(POP_UP _popup, float _timedelay) {
  StartCoroutine(IeShowPopup(_popup, _timedelay));
}

engine::Routine TheUiManager::IeShowPopup(POP_UP _popup, float _timedelay) {
  engine::Log::Debug("poup 1");
  // Game time: a popup frozen battle holds the delay too.
  co_await engine::WaitForSeconds(_timedelay);
  engine::Log::Debug("poup 2");
  ShowPopup(_popup);
  ZEQAdManager::ZEQGlobal::StartAds().CallAds("pat");
  engine::Log::Error("原生贴片");
}

void TheUiManager::HidePopup(POP_UP _popup) {
  if (engine::GameObject* obj = PopupObject(_popup)) obj->SetActive(false);
  ShowOnlyTheTop();
  if (_popup != POP_UP::loading) TheEventManager::PostGameEvent_OnHidePopup();
}

void TheUiManager::HideAll() {
  for (int i = 0; i < iTotalPopup && i < static_cast<int>(LIST_POP_UP.size()); ++i) {
    const PopUp& p = LIST_POP_UP[static_cast<size_t>(i)];
    if (p.ePopup == POP_UP::loading) continue;
    if (engine::GameObject* obj = p.objPopup.get()) obj->SetActive(false);
  }
}

void TheUiManager::ShowOnlyTheTop() {
  engine::GameObject* top = nullptr;
  for (int i = 0; i < iTotalPopup && i < static_cast<int>(LIST_POP_UP.size()); ++i) {
    const PopUp& p = LIST_POP_UP[static_cast<size_t>(i)];
    engine::GameObject* obj = p.objPopup.get();
    if (p.ePopup == POP_UP::loading || !obj || !obj->activeInHierarchy()) continue;
    if (!top || obj->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) top = obj;
  }
  for (int i = 0; i < iTotalPopup && i < static_cast<int>(LIST_POP_UP.size()); ++i) {
    const PopUp& p = LIST_POP_UP[static_cast<size_t>(i)];
    engine::GameObject* obj = p.objPopup.get();
    if (p.ePopup == POP_UP::loading || !obj) continue;
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    if (!group && obj != top && obj->activeInHierarchy())
      group = obj->AddComponent<engine::CanvasGroup>();
    if (group) group->alpha(obj == top || !obj->activeInHierarchy() ? 1.0f : 0.0f);
  }
}

bool TheUiManager::isShowing() const {
  for (int i = 0; i < iTotalPopup && i < static_cast<int>(LIST_POP_UP.size()); ++i) {
    const PopUp& p = LIST_POP_UP[static_cast<size_t>(i)];
    if (p.ePopup == POP_UP::loading) continue;
    if (engine::GameObject* obj = p.objPopup.get(); obj && obj->activeInHierarchy()) return true;
  }
  return false;
}

bool TheUiManager::isShowing(POP_UP _poup) const {
  engine::GameObject* obj = PopupObject(_poup);
  return obj && obj->activeInHierarchy();
}

void TheUiManager::LoadScene(SCENE _scene) {
  if (bLoadingScene) return;
  // A scene not in this build: the curtain would hide the popup the player came from without
  // a word, and with it the only way back into a frozen battle. Stay as we are.
  std::string name(engine::MemberName(_scene));
  if (!engine::World::Get().HasScene(name)) {
    engine::Log::Warning(engine::Str("Scene ", name, " has no content yet; staying here"));
    return;
  }
  bLoadingScene = true;
  CURRENT_SCENE = _scene;
  StartCoroutine(IeLoadScene(_scene));
}

engine::Routine TheUiManager::IeLoadScene(SCENE _scene) {
  ShowPopup(POP_UP::loading);
  // A battle frozen by the pause or a result popup must run for the curtain and the change.
  engine::Time::timeScale(1.0f);
  co_await engine::WaitForSecondsRealtime(0.25f);
  std::string name(engine::MemberName(_scene));
  if (!engine::World::Get().LoadScene(name)) {
    // Nothing was loaded, so nothing is guarded: the next request may go ahead.
    engine::Log::Warning(engine::Str("Scene ", name, " could not be loaded; staying here"));
    bLoadingScene = false;
    co_return;
  }
  co_await engine::WaitForSecondsRealtime(0.1f);
  StopAllCoroutines();
}

void TheUiManager::LoadLink(const std::string& _link) { engine::Application::OpenURL(_link); }

std::string TheUiManager::ReportEmailLink() {
  std::string address;
  if (auto* data = TheDataManager::Instance()) address = data->GAME_INFO.strEmailReport;
  std::string subject =
      engine::Application::productName() + "-v" + engine::Application::version() + ": Bug Report";
  std::string body = "Hi Tovrel, \n ...";
  return "mailto:" + EncodeMailPart(address, "@+") + "?subject=" + EncodeMailPart(subject) +
         "&body=" + EncodeMailPart(body);
}

void TheUiManager::ReportEmail() { engine::Application::OpenURL(ReportEmailLink()); }

void TheUiManager::AutoUpdateListEnum() {
  for (size_t i = 0; i < LIST_POP_UP.size(); ++i)
    LIST_POP_UP[i].ePopup = static_cast<POP_UP>(static_cast<int>(i));
}

void TheUiManager::Awake() {
  // One manager per scene: a used one must not follow into the next, so it is not kept.
  if (!ClaimInstance(this, false)) return;
  iTotalPopup = static_cast<int>(LIST_POP_UP.size());
}

void TheUiManager::Start() {
  // The last scene's curtain went with its scene while it was up: this scene's own takes over,
  // opaque, and fades out, so the change fades out as it faded in.
  if (Loading::bDone) return;
  engine::GameObject* curtain = PopupObject(POP_UP::loading);
  if (!curtain) return;
  ShowPopup(POP_UP::loading);
  if (auto* loading = curtain->GetComponent<Loading>()) loading->FadeOutFromOpaque();
}

void TheUiManager::OnDestroy() { ReleaseInstance(this); }
