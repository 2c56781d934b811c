#include "content/popups/widgets.h"

#include "engine/render/sprite.h"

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

}  // namespace content::widgets
