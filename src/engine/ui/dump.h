#pragma once
// What the interface shows, as data: for scripts (`dump FILE`, `--dump-ui FILE`) and tests
// that read a screen the way a player does, and for clicking objects by their path.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

namespace ui {

// "Root/Child/Leaf": the names from the top of the object's tree down to it.
std::string PathOf(const GameObject& obj);

// The object a script means by a name ("NoteOkButton") or by the end of a path
// ("ShopWeapon_weapon_3/Buy", matched whole names at a time; "/Root/..." from the top).
// Among the interface's objects shown now, one that takes presses wins over one that does
// not; then the others switched on in the scene. None when nothing matches.
GameObject* FindByPath(std::string_view path);

// The interface shown now:
//   {"frame":N,"scene":"Menu","screen":[w,h],"elements":[
//     {"kind":"button","path":"...","text":"...","rect":[x,y,w,h],"interactable":true}, ...]}
// Buttons and texts in drawing order, each shown (switched on, not see-through, on the
// screen); rectangles in window pixels from the top-left. A button's text is its labels'.
// "interactable": a press on its middle clicks it (for a text: the button it belongs to),
// which it does not while it is disabled or a popup or panel lies over it.
nlohmann::ordered_json DumpInterface();

// Writes DumpInterface() to the file; false with the reason in why when it cannot.
bool WriteInterfaceDump(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace ui
}  // namespace engine
