#include "combat/fighters/item_text.h"

#include <string>

#include "combat/fighters/field_room.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "progression/item_data.h"

namespace {
constexpr float kHalfHeight = 0.25f;              // of the badge
constexpr engine::Vec2 kBesideHead{1.05f, 1.3f};  // behind the head: arrows come from the front
constexpr float kBelowHud = 0.05f;
}  // namespace

void ItemText::Awake() {
  _thisGameobject = &gameObject();
  if (m_sprRenderShield) _tranShield = &m_sprRenderShield->transform();
  if (m_sprRenderHat) _tranHat = &m_sprRenderHat->transform();
}

namespace {
void SetIcon(engine::SpriteRenderer* r, const std::string& sprite) {
  if (r) r->sprite(sprite.empty() ? nullptr : engine::Sprites::Find(sprite));
}
}  // namespace

void ItemText::Show(int _currentShield, const ShieldData& _shield) {
  SetIcon(m_sprRenderHat, "");
  SetIcon(m_sprRenderShield, _shield.sprIcon);
  if (_tranShield) _tranShield->localScale({vLocalScale25.x, vLocalScale25.y});
  Present(_currentShield, _shield.iConfig_BaseDefense);
}

void ItemText::Show(int _currentHat, const HatData& _hat) {
  SetIcon(m_sprRenderShield, "");
  SetIcon(m_sprRenderHat, _hat.sprIcon);
  if (_tranHat) _tranHat->localScale({vLocalScale50.x, vLocalScale50.y});
  Present(_currentHat, _hat.iConfig_Headshot);
}

void ItemText::Place() {
  engine::Transform& t = transform();
  if (!_placed) _vOverHead = t.localPosition(), _placed = true;  // the template's place
  t.localPosition(_vOverHead);
  const float top = t.position().y + kHalfHeight * t.lossyScale().y;
  if (top > field_room::kHud[1].lo.y - kBelowHud) t.localPosition(kBesideHead);
}

void ItemText::Present(int current, int maximum) {
  strContent = std::to_string(current) + "/" + std::to_string(maximum);
  if (m_txtText) m_txtText->text(strContent);
  Place();
  gameObject().SetActive(true);
  CancelInvoke("Hide");
  Invoke(
      "Hide", [this] { Hide(); }, 1.5f);
}

void ItemText::Hide() { gameObject().SetActive(false); }
