#include "flow/text_score.h"

void TextScore::ShowText(const std::string&) {}
