#pragma once
// The small "hits left / hits in all" indicator shown over a hat or shield that was hit.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

struct ShieldData;
struct HatData;

class ItemText : public engine::Component {
 public:
  engine::SpriteRenderer* m_sprRenderShield = nullptr;
  engine::SpriteRenderer* m_sprRenderHat = nullptr;
  engine::TextMesh* m_txtText = nullptr;
  engine::GameObject* _thisGameobject = nullptr;
  engine::Transform* _tranShield = nullptr;
  engine::Transform* _tranHat = nullptr;
  engine::Vec3 vLocalScale25{0.25f, 0.25f, 0.25f};
  engine::Vec3 vLocalScale50{0.5f, 0.5f, 0.5f};
  std::string strContent;

  void Awake() override;
  void Show(int _currentShield, const ShieldData& _shield);
  void Show(int _currentHat, const HatData& _hat);
  void Hide();

 private:
  void Present(int current, int maximum);
  // Over the head where the template puts it, or beside the head, behind the wearer, when
  // over it would reach under the HUD along the top of the picture.
  void Place();
  engine::Vec2 _vOverHead;
  bool _placed = false;
};
