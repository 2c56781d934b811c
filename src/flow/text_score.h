#pragma once
// The floating damage number, a pooled object that rises, fades and goes back to its pool.
#include <string>

#include "engine/core/object.h"

namespace engine {
class TextMesh;
}

class TextScore : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> m_textmesh;

  void ShowText(const std::string& text);
};
