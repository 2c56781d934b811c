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
  // A copy drawn behind it with a wider, dark outline, when the look has one.
  engine::Ref<engine::TextMesh> m_textEdge;

  void ShowText(const std::string& text);
};
