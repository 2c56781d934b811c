#include "screens/popups/popup_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

void PopupAppear::OnEnable() {
  _age = 0.0f;
  Apply();
}

void PopupAppear::Update() {
  if (_age >= time) return;
  _age += engine::Time::unscaledDeltaTime();
  Apply();
}

void PopupAppear::Apply() {
  float t = std::clamp(time > 0 ? _age / time : 1.0f, 0.0f, 1.0f);
  // Ease out with a little overshoot, so it lands with a bounce.
  constexpr float c1 = 1.7f, c3 = c1 + 1.0f;
  // With the default fields, t = 0 gives ease 0 and scale 0.7, t = 0.5 gives ease 1.0875 and scale
  // about 1.026, and t = 1 settles at 1.
  float ease = 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
  float s = fromScale + (1.0f - fromScale) * ease;
  transform().localScale({s, s});
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha(std::min(1.0f, t * 2.5f));
}

void TurnInRealTime::Update() {
  transform().localRotation(transform().localRotation() -
                            fSpeed * engine::Time::unscaledDeltaTime());
}

// ---- closing -----------------------------------------------------------------------------

namespace {

// A plain copy of what an interface object shows: its rectangle, images and texts, none of
// which takes a press; parts that are switched off are left out.
void Mirror(const engine::GameObject& from, engine::Transform* parent) {
  engine::World& world = engine::World::Get();
  engine::GameObject* to = world.CreateObject(from.name() + " (closing)", parent);
  to->transform().localScale(from.transform().localScale());
  to->transform().localRotation(from.transform().localRotation());
  if (auto* r = from.GetComponent<engine::RectTransform>()) {
    auto* c = to->AddComponent<engine::RectTransform>();
    c->anchorMin(r->anchorMin());
    c->anchorMax(r->anchorMax());
    c->pivot(r->pivot());
    c->anchoredPosition(r->anchoredPosition());
    c->sizeDelta(r->sizeDelta());
  }
  if (auto* g = from.GetComponent<engine::CanvasGroup>(); g && g->enabled())
    to->AddComponent<engine::CanvasGroup>()->alpha(g->alpha());
  if (auto* i = from.GetComponent<engine::Image>(); i && i->enabled()) {
    auto* c = to->AddComponent<engine::Image>(i->sprite());
    c->type(i->type());
    c->color(i->color());
    c->fillMethod(i->fillMethod());
    c->fillAmount(i->fillAmount());
    c->fillOrigin(i->fillOrigin());
    c->fillClockwise(i->fillClockwise());
    c->preserveAspect(i->preserveAspect());
    c->raycastTarget(false);
  }
  if (auto* t = from.GetComponent<engine::Text>(); t && t->enabled()) {
    auto* c = to->AddComponent<engine::Text>();
    c->text(t->text());
    c->fontSize(t->fontSize());
    c->alignment(t->alignment());
    c->outlineWidth(t->outlineWidth());
    c->outlineColor(t->outlineColor());
    c->wrap(t->wrap());
    c->lineSpacing(t->lineSpacing());
    c->color(t->color());
    c->raycastTarget(false);
  }
  for (engine::Transform* child : from.transform().children())
    if (child->gameObject().activeSelf()) Mirror(child->gameObject(), &to->transform());
}

// The popups of the layer that are up now.
std::vector<engine::Ref<engine::GameObject>> ShownPopups(const engine::GameObject& layer) {
  std::vector<engine::Ref<engine::GameObject>> out;
  for (engine::Transform* child : layer.transform().children())
    if (child->gameObject().activeSelf()) out.emplace_back(&child->gameObject());
  return out;
}

}  // namespace

void PopupDisappear::OnDisable() {
  engine::GameObject& popup = gameObject();
  if (popup.destroyed()) return;  // the scene is going
  engine::Transform* layer = popup.transform().parent();
  auto* stage = layer ? layer->gameObject().GetComponent<PopupCloseStage>() : nullptr;
  if (stage && stage->isActiveAndEnabled()) stage->Closed(popup);
}

void PopupCloseStage::Closed(engine::GameObject& popup) { _requests.emplace_back(&popup); }

bool PopupCloseStage::SomethingOpenedSince(const Leaving& l) const {
  for (const auto& shown : ShownPopups(gameObject())) {
    bool before = false;
    for (const auto& b : l.shownBefore) before = before || b == shown;
    if (!before) return true;
  }
  return false;
}

engine::GameObject* PopupCloseStage::Picture(engine::GameObject& popup) {
  engine::World& world = engine::World::Get();
  engine::GameObject* holder = world.CreateObject("ClosingPopup");
  auto* canvas = holder->AddComponent<engine::Canvas>();
  if (auto* layer = GetComponent<engine::Canvas>()) {
    canvas->referenceResolution(layer->referenceResolution());
    canvas->matchWidthOrHeight(layer->matchWidthOrHeight());
  }
  auto* group = holder->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts(false);
  group->interactable(false);
  Mirror(popup, &holder->transform());
  // The copied root is off like the popup; its picture is not.
  if (engine::Transform* root = holder->transform().GetChild(0)) root->gameObject().SetActive(true);
  return holder;
}

void PopupCloseStage::LateUpdate() {
  auto* layer = GetComponent<engine::Canvas>();
  int order = layer ? layer->sortingOrder() : 0;
  for (auto& request : _requests) {
    engine::GameObject* popup = request.get();
    if (!popup || popup->activeSelf()) continue;  // gone, or shown again already
    _leaving.push_back({Picture(*popup), ShownPopups(gameObject()), 0.0f});
  }
  _requests.clear();
  float dt = engine::Time::unscaledDeltaTime();
  for (Leaving& l : _leaving) {
    engine::GameObject* picture = l.picture.get();
    if (!picture) continue;
    l.age += dt;
    float t = std::clamp(time > 0 ? l.age / time : 1.0f, 0.0f, 1.0f);
    if (t >= 1.0f) {
      engine::World::Get().Destroy(picture);
      continue;
    }
    float ease = t * t;  // leaves slowly, then quickly
    if (auto* group = picture->GetComponent<engine::CanvasGroup>()) group->alpha(1.0f - ease);
    // Above the popups that were up, under any opened since.
    if (auto* canvas = picture->GetComponent<engine::Canvas>())
      canvas->sortingOrder(SomethingOpenedSince(l) ? order - 1 : order + 1);
    float s = 1.0f + (toScale - 1.0f) * ease;
    if (engine::Transform* root = picture->transform().GetChild(0))
      for (engine::Transform* part : root->children()) part->localScale({s, s});
  }
  std::erase_if(_leaving, [](const Leaving& l) { return !l.picture; });
}

void PopupCloseStage::OnDisable() {
  for (Leaving& l : _leaving)
    if (engine::GameObject* picture = l.picture.get()) engine::World::Get().Destroy(picture);
  _leaving.clear();
  _requests.clear();
}
