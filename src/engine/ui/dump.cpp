#include "engine/ui/dump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine::ui {
namespace {

// The path's names, from the top; `anchored` when it starts at the top of a tree. None when
// the path is not one.
struct PathPattern {
  std::vector<std::string_view> names;
  bool anchored = false;
};

PathPattern Split(std::string_view path) {
  PathPattern p;
  if (!path.empty() && path.front() == '/') {
    p.anchored = true;
    path.remove_prefix(1);
  }
  // "a//b" and "a/" name nothing.
  for (;;) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    if (name.empty()) return {};
    p.names.push_back(name);
    if (slash == std::string_view::npos) return p;
    path.remove_prefix(slash + 1);
  }
}

bool Matches(const GameObject& obj, const PathPattern& p) {
  const Transform* t = &obj.transform();
  for (auto name = p.names.rbegin(); name != p.names.rend(); ++name) {
    if (!t || t->gameObject().name() != *name) return false;
    t = t->parent();
  }
  return !p.anchored || !t;
}

// A press on the middle of the rectangle clicks this button.
bool TakesPresses(const Button& b, const ScreenRect& rect, bool hittable) {
  if (!hittable || !Clickable(b)) return false;
  Graphic* hit = Raycast(rect.center());
  return hit && hit->gameObject().GetComponentInParent<Button>() == &b;
}

// The opacity the object's own graphic shows with.
float OwnAlpha(const GameObject& obj, float inherited) {
  if (const Graphic* g = obj.GetComponent<Graphic>(); g && g->enabled())
    return inherited * g->color().a;
  return inherited;
}

bool OnScreen(const ScreenRect& r) {
  return r.w > 0 && r.h > 0 && r.x < float(Screen::width()) && r.y < float(Screen::height()) &&
         r.x + r.w > 0 && r.y + r.h > 0;
}

// The labels of a button: its texts, not those of a button inside it.
std::string LabelsOf(const Button& b) {
  std::string out;
  for (const Text* t : b.gameObject().GetComponentsInChildren<Text>(false)) {
    if (!t->enabled() || t->text().empty()) continue;
    if (t->gameObject().GetComponentInParent<Button>() != &b) continue;
    if (!out.empty()) out += ' ';
    out += t->text();
  }
  return out;
}

double Rounded(float v) { return std::round(double(v) * 10.0) / 10.0; }

}  // namespace

std::string PathOf(const GameObject& obj) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) chain.push_back(t);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->gameObject().name();
  }
  return path;
}

GameObject* FindByPath(std::string_view path) {
  PathPattern pattern = Split(path);
  if (pattern.names.empty()) return nullptr;
  GameObject* first = nullptr;
  GameObject* pressable = nullptr;
  ForEachShown([&](const ShownObject& s) {
    if (pressable || !Matches(s.object, pattern)) return;
    auto* obj = const_cast<GameObject*>(&s.object);
    if (!first) first = obj;
    if (const Button* b = obj->GetComponent<Button>(); b && TakesPresses(*b, s.rect, s.hittable))
      pressable = obj;
  });
  if (pressable) return pressable;
  if (first) return first;
  // Objects of the scene itself (a target on the field), by their own name.
  GameObject* named = World::Get().Find(pattern.names.back());
  return named && Matches(*named, pattern) ? named : nullptr;
}

nlohmann::ordered_json DumpInterface() {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  ForEachShown([&](const ShownObject& s) {
    const Button* button = s.object.GetComponent<Button>();
    const Text* text = s.object.GetComponent<Text>();
    if ((!button || !button->enabled()) && (!text || !text->enabled())) return;
    if (OwnAlpha(s.object, s.alpha) <= 0.01f || !OnScreen(s.rect)) return;
    bool presses = false;
    std::string words;
    if (button && button->enabled()) {
      presses = TakesPresses(*button, s.rect, s.hittable);
      words = LabelsOf(*button);
    } else {
      const Button* owner = s.object.GetComponentInParent<Button>();
      presses = owner && TakesPresses(*owner, s.rect, s.hittable);
      words = text->text();
    }
    elements.push_back(
        {{"kind", button && button->enabled() ? "button" : "text"},
         {"path", PathOf(s.object)},
         {"text", words},
         {"rect", {Rounded(s.rect.x), Rounded(s.rect.y), Rounded(s.rect.w), Rounded(s.rect.h)}},
         {"interactable", presses}});
  });
  return {{"frame", Time::frameCount()},
          {"scene", World::Get().activeScene()},
          {"screen", {Screen::width(), Screen::height()}},
          {"elements", std::move(elements)}};
}

bool WriteInterfaceDump(const std::filesystem::path& file, std::string* why) {
  std::string text =
      DumpInterface().dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  std::FILE* f = std::fopen(file.c_str(), "w");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && why) *why = errno ? std::strerror(errno) : "the write failed";
  return ok;
}

}  // namespace engine::ui
