#pragma once
// The pieces the popups and the menu are built of, in one look: ink labels on parchment, icons
// and the glossy buttons with white letters.
#include <string>

#include "engine/ui/ui.h"

namespace content::widgets {

inline const engine::Color kInkText = engine::Color::Rgb(0x4a2a14);  // writing on parchment
inline const engine::Color kLabelOutline{0.1f, 0.05f, 0.02f, 0.55f};

inline engine::RectTransform* Rect(engine::Component* c) {
  return c->GetComponent<engine::RectTransform>();
}

// A label centred at `at` of its parent in a box of that size.
engine::Text* Label(const char* name, engine::Transform* parent, std::string text, float size,
                    engine::Vec2 at, engine::Vec2 box, engine::Color color = kInkText);
// A picture that keeps its shape and takes no presses.
engine::Image* Icon(const char* name, engine::Transform* parent, const char* sprite,
                    engine::Vec2 at, engine::Vec2 size);
// A button of the face Popups/button_<face> (green, blue, red, orange, purple) with its label.
engine::Button* PopupButton(const char* name, engine::Transform* parent, std::string label,
                            const char* face, engine::Vec2 at, engine::Vec2 size = {300, 112},
                            float fontSize = 50);

// A popup's root, its wooden panel (popped in when shown) and the title ribbon across the
// panel's top. A channel's banner covers the bottom 150 pixels of the screen, over the
// popups: a panel's buttons stay above that strip.
engine::GameObject* PopupRoot(const char* name, engine::Transform* layer, float dim = 0.62f);
engine::GameObject* Panel(engine::GameObject* popup, engine::Vec2 size, engine::Vec2 at = {0, -20});
engine::Text* Title(engine::GameObject* panel, std::string text,
                    engine::Color ribbon = {1, 1, 1, 1});

}  // namespace content::widgets
