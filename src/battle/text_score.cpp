#include "battle/text_score.h"

#include "engine/render/text.h"

void TextScore::ShowText(const std::string& text) {
  if (m_textmesh) m_textmesh->text(text);
  if (m_textEdge) m_textEdge->text(text);
}
