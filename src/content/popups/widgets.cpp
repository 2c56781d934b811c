#include "content/popups/widgets.h"

#include "engine/render/sprite.h"
#include "screens/popups/popup_motion.h"

namespace content::widgets {
using namespace engine;

Text* Label(const char* name, Transform* parent, std::string text, float size, Vec2 at, Vec2 box,
            Color color) {
  Text* t = ui::MakeText(name, parent, std::move(text), size, color);
  Rect(t)->Place({0.5f, 0.5f}, at, box);
  return t;
}

Image* Icon(const char* name, Transform* parent, const char* sprite, Vec2 at, Vec2 size) {
  Image* i = ui::MakeImage(name, parent, Sprites::Find(sprite));
  Rect(i)->Place({0.5f, 0.5f}, at, size);
  i->preserveAspect(true);
  i->raycastTarget(false);
  return i;
}

Button* PopupButton(const char* name, Transform* parent, std::string label, const char* face,
                    Vec2 at, Vec2 size, float fontSize) {
  Image* bg = ui::MakeImage(name, parent, Sprites::Find(std::string("Popups/button_") + face));
  bg->type(ImageType::Sliced);
  Rect(bg)->Place({0.5f, 0.5f}, at, size);
  Button* b = bg->gameObject().AddComponent<Button>();
  Text* t = ui::MakeText("Label", &bg->transform(), std::move(label), fontSize, Color{1, 1, 1, 1});
  Rect(t)->Stretch(16, 10, 16, 14);
  t->outlineWidth(3);
  t->outlineColor(kLabelOutline);
  return b;
}

// A full-screen popup: a dimmed backdrop that takes every press, so none reaches the
// battlefield while the popup is up. It shrinks away when hidden.
GameObject* PopupRoot(const char* name, Transform* layer, float dim) {
  Image* backdrop = ui::MakeImage(name, layer, nullptr, Color{0.02f, 0.03f, 0.08f, dim});
  Rect(backdrop)->Stretch();
  backdrop->gameObject().AddComponent<PopupDisappear>();
  return &backdrop->gameObject();
}

GameObject* Panel(GameObject* popup, Vec2 size, Vec2 at) {
  Image* panel = ui::MakeImage("Panel", &popup->transform(), Sprites::Find("Popups/panel"));
  panel->type(ImageType::Sliced);
  Rect(panel)->Place({0.5f, 0.5f}, at, size);
  panel->gameObject().AddComponent<PopupAppear>();
  return &panel->gameObject();
}

Text* Title(GameObject* panel, std::string text, Color ribbon) {
  Image* band =
      ui::MakeImage("Ribbon", &panel->transform(), Sprites::Find("Popups/ribbon"), ribbon);
  Rect(band)->Place({0.5f, 1}, {0, 10}, {640, 154}, {0.5f, 0.5f});
  band->raycastTarget(false);
  Text* t = Label("Title", &band->transform(), std::move(text), 68, {0, 12}, {520, 100},
                  Color::Rgb(0xfff6dc));
  t->outlineWidth(4);
  t->outlineColor(kLabelOutline);
  return t;
}

}  // namespace content::widgets
