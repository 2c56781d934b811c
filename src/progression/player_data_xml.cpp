/*
 * Turns a ThePlayerData into XML text and parses such text back into a profile. The writer appends
 * elements in a fixed order through the Add overloads; the reader walks the root's children once
 * and looks up each name in the Fields table, whose entries call the matching Read overload. The
 * first value that cannot be read ends the parse with its path in the error and no profile.
 * Element names are spelled out on both sides, so a new field needs a line in PlayerDataToXml and
 * an entry in Fields, or it is lost on the next load.
 */
#include "progression/player_data_xml.h"

#include <charconv>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <utility>
#include <vector>

using namespace TheEnumManager;

namespace progression {
namespace {

constexpr const char* kRoot = "ThePlayerData";

// ---- writing -----------------------------------------------------------------

void Add(pugi::xml_node parent, const char* name, int value) {
  parent.append_child(name).text().set(value);
}
void Add(pugi::xml_node parent, const char* name, bool value) {
  parent.append_child(name).text().set(value ? "true" : "false");
}
// Enumerations are stored as the text ToString gives and come back through FromString, so the two
// must agree on every spelling. The std::string copy is there because pugixml wants a
// null-terminated text.
template <class E>
requires std::is_enum_v<E>
void Add(pugi::xml_node parent, const char* name, E value) {
  std::string text(ToString(value));
  parent.append_child(name).text().set(text.c_str());
}

// The key is a member pointer, which lets one template serve the four item lists. A list that
// exists but is empty still writes its element, so it comes back as an empty list and not as one
// never made.
template <class List, class Key>
void AddItemList(pugi::xml_node root, const char* listName, const char* entryName,
                 const char* keyName, const std::optional<List>& list, Key key) {
  if (!list) return;  // a list that was never made is left out
  pugi::xml_node node = root.append_child(listName);
  for (const auto& entry : *list) {
    pugi::xml_node e = node.append_child(entryName);
    Add(e, keyName, entry.*key);
    Add(e, "IsActived", entry.IsActived);
  }
}

// Collects what pugixml saves. The document may arrive in several chunks, so write appends and
// relies on the given size, not on a terminator.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// ---- reading -----------------------------------------------------------------

std::string_view Trimmed(const char* text) {
  // The result is a view into the given text and lives no longer than the document that owns it.
  std::string_view s(text);
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  // Both positions are inclusive: for " 12 " b is 1 and e is 2, so the length is 2.
  return s.substr(b, e - b + 1);
}

// Builds the path for error messages by climbing until the document node, which is no element, for
// example ThePlayerData/LIST_SUPPORT/Support/iValue.
std::string Where(pugi::xml_node node) {
  std::string path = node.name();
  for (pugi::xml_node p = node.parent(); p && p.type() == pugi::node_element; p = p.parent())
    path = std::string(p.name()) + "/" + path;
  return path;
}

// Strict decimal parse; out changes only on success. An element without text reads as an empty
// string and is refused, not taken as 0.
bool Read(pugi::xml_node node, int& out, std::string& error) {
  std::string_view s = Trimmed(node.child_value());
  // from_chars takes a minus but no plus, so one leading plus is removed here. "+7" reads as 7,
  // while "+-7" keeps its plus and is refused.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  int value = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text has to be used up: "12a" stops before its end, and 2147483648 sets ec because
  // it is out of range.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) {
    error = Where(node) + ": '" + std::string(s) + "' is not a 32-bit whole number";
    return false;
  }
  out = value;
  return true;
}

bool Read(pugi::xml_node node, bool& out, std::string& error) {
  std::string_view s = Trimmed(node.child_value());
  if (s == "true" || s == "1") {
    out = true;
  } else if (s == "false" || s == "0") {
    out = false;
  } else {
    error = Where(node) + ": '" + std::string(s) + "' is not true or false";
    return false;
  }
  return true;
}

template <class E>
requires std::is_enum_v<E>
bool Read(pugi::xml_node node, E& out, std::string& error) {
  std::string_view s = Trimmed(node.child_value());
  std::optional<E> value = FromString<E>(s);
  if (!value) {
    error = Where(node) + ": '" + std::string(s) + "' is no member of its enumeration";
    return false;
  }
  out = *value;
  return true;
}

// Appends the entries of a list element; an entry's missing fields keep their defaults.
template <class Entry, class Key>
bool ReadList(pugi::xml_node node, const char* entryName, const char* keyName, Key key,
              const char* valueName, auto value, std::vector<Entry>& list, std::string& error) {
  for (pugi::xml_node e : node.children()) {
    // Comments and elements of another name are passed over without an error.
    if (e.type() != pugi::node_element || std::string_view(e.name()) != entryName) continue;
    Entry entry;
    for (pugi::xml_node f : e.children()) {
      if (f.type() != pugi::node_element) continue;
      std::string_view name = f.name();
      if (name == keyName) {
        // The type of the member behind the pointer picks the Read overload, so an enumeration key
        // and a bool or int value need no code of their own.
        if (!Read(f, entry.*key, error)) return false;
      } else if (name == valueName) {
        if (!Read(f, entry.*value, error)) return false;
      }
    }
    // An entry is kept even when it had neither field, so an empty entry element adds one with
    // default values.
    list.push_back(entry);
  }
  return true;
}

template <class Entry, class Key>
bool ReadItemList(pugi::xml_node node, const char* entryName, const char* keyName, Key key,
                  std::optional<std::vector<Entry>>& list, std::string& error) {
  // The list is made as soon as its element is seen, even with no entries inside. When the element
  // appears twice, the second adds to the first instead of replacing it.
  if (!list) list.emplace();
  return ReadList<Entry>(node, entryName, keyName, key, "IsActived", &Entry::IsActived, *list,
                         error);
}

using FieldReader = std::function<bool(ThePlayerData&, pugi::xml_node, std::string&)>;

// Wraps a member pointer as a FieldReader. The overload of Read is settled by T at compile time,
// so fields of different types can share one table.
template <class T>
FieldReader Plain(T ThePlayerData::*field) {
  return
      [field](ThePlayerData& d, pugi::xml_node n, std::string& e) { return Read(n, d.*field, e); };
}

// Maps each element name to its reader. The table is built on the first call and then reused; its
// order has no effect on the result, since the reader searches it by name.
const std::vector<std::pair<std::string_view, FieldReader>>& Fields() {
  static const std::vector<std::pair<std::string_view, FieldReader>> fields = {
      {"eGAME_MODE", Plain(&ThePlayerData::eGAME_MODE)},
      {"bFirstGame", Plain(&ThePlayerData::bFirstGame)},
      {"iCampaint_CurrentLevel", Plain(&ThePlayerData::iCampaint_CurrentLevel)},
      {"iNightmare_CurrentLevel", Plain(&ThePlayerData::iNightmare_CurrentLevel)},
      {"iCampaint_HighScore", Plain(&ThePlayerData::iCampaint_HighScore)},
      {"iNightmare_HighScore", Plain(&ThePlayerData::iNightmare_HighScore)},
      {"iCoin", Plain(&ThePlayerData::iCoin)},
      {"LIST_WEAPON_ACTIVED",
       [](ThePlayerData& d, pugi::xml_node n, std::string& e) {
         return ReadItemList(n, "WeaponActived", "_weapon", &WeaponActived::_weapon,
                             d.LIST_WEAPON_ACTIVED, e);
       }},
      {"LIST_SHIELD_ACTIVED",
       [](ThePlayerData& d, pugi::xml_node n, std::string& e) {
         return ReadItemList(n, "ShieldActived", "_shield", &ShieldActived::_shield,
                             d.LIST_SHIELD_ACTIVED, e);
       }},
      {"LIST_HAT_ACTIVED",
       [](ThePlayerData& d, pugi::xml_node n, std::string& e) {
         return ReadItemList(n, "HatActived", "_hat", &HatActived::_hat, d.LIST_HAT_ACTIVED, e);
       }},
      {"LIST_ARMOR_ACTIVED",
       [](ThePlayerData& d, pugi::xml_node n, std::string& e) {
         return ReadItemList(n, "ArmorActived", "_armor", &ArmorActived::_armor,
                             d.LIST_ARMOR_ACTIVED, e);
       }},
      {"WEAPON_IN_USE", Plain(&ThePlayerData::WEAPON_IN_USE)},
      {"SHIELD_IN_USE", Plain(&ThePlayerData::SHIELD_IN_USE)},
      {"HAT_N_USE", Plain(&ThePlayerData::HAT_N_USE)},
      {"CURRENT_ARMOR", Plain(&ThePlayerData::CURRENT_ARMOR)},
      {"LIST_SUPPORT",
       [](ThePlayerData& d, pugi::xml_node n, std::string& e) {
         // LIST_SUPPORT is a plain vector, not an optional one, and its entries carry iValue in
         // place of IsActived, so it goes to ReadList directly.
         return ReadList<Support>(n, "Support", "_support", &Support::_support, "iValue",
                                  &Support::iValue, d.LIST_SUPPORT, e);
       }},
      {"iCurrentDay", Plain(&ThePlayerData::iCurrentDay)},
      {"iCheckInDay", Plain(&ThePlayerData::iCheckInDay)},
      {"iCheckInMonth", Plain(&ThePlayerData::iCheckInMonth)},
      {"iCheckInYear", Plain(&ThePlayerData::iCheckInYear)},
  };
  return fields;
}

}  // namespace

std::string PlayerDataToXml(const ThePlayerData& d) {
  pugi::xml_document doc;
  // Added by hand because the declaration pugixml writes by default would not name the utf-8
  // encoding.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child(kRoot);
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";

  Add(root, "eGAME_MODE", d.eGAME_MODE);
  Add(root, "bFirstGame", d.bFirstGame);
  Add(root, "iCampaint_CurrentLevel", d.iCampaint_CurrentLevel);
  Add(root, "iNightmare_CurrentLevel", d.iNightmare_CurrentLevel);
  Add(root, "iCampaint_HighScore", d.iCampaint_HighScore);
  Add(root, "iNightmare_HighScore", d.iNightmare_HighScore);
  Add(root, "iCoin", d.iCoin);
  AddItemList(root, "LIST_WEAPON_ACTIVED", "WeaponActived", "_weapon", d.LIST_WEAPON_ACTIVED,
              &WeaponActived::_weapon);
  AddItemList(root, "LIST_SHIELD_ACTIVED", "ShieldActived", "_shield", d.LIST_SHIELD_ACTIVED,
              &ShieldActived::_shield);
  AddItemList(root, "LIST_HAT_ACTIVED", "HatActived", "_hat", d.LIST_HAT_ACTIVED,
              &HatActived::_hat);
  AddItemList(root, "LIST_ARMOR_ACTIVED", "ArmorActived", "_armor", d.LIST_ARMOR_ACTIVED,
              &ArmorActived::_armor);
  Add(root, "WEAPON_IN_USE", d.WEAPON_IN_USE);
  Add(root, "SHIELD_IN_USE", d.SHIELD_IN_USE);
  Add(root, "HAT_N_USE", d.HAT_N_USE);
  Add(root, "CURRENT_ARMOR", d.CURRENT_ARMOR);
  // Written even when there are no supports, unlike the optional item lists above.
  pugi::xml_node supports = root.append_child("LIST_SUPPORT");
  for (const Support& s : d.LIST_SUPPORT) {
    pugi::xml_node e = supports.append_child("Support");
    Add(e, "_support", s._support);
    Add(e, "iValue", s.iValue);
  }
  Add(root, "iCurrentDay", d.iCurrentDay);
  Add(root, "iCheckInDay", d.iCheckInDay);
  Add(root, "iCheckInMonth", d.iCheckInMonth);
  Add(root, "iCheckInYear", d.iCheckInYear);
  // These two come from accessor calls, not from fields, and PlayerDataFromXml hands them back to
  // the setters of the same names.
  Add(root, "HIGH_SCORE", d.HIGH_SCORE());
  Add(root, "CURRENT_LEVEL", d.CURRENT_LEVEL());

  StringWriter writer;
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  // A member of a local is not moved on return by itself; without the move the whole text would be
  // copied.
  return std::move(writer.out);
}

PlayerDataParse PlayerDataFromXml(std::string_view xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    return {std::nullopt, std::string("malformed XML: ") + parsed.description() + " at byte " +
                              std::to_string(parsed.offset)};
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != kRoot)
    return {std::nullopt, std::string("the root element is '") + root.name() + "', not " + kRoot};

  ThePlayerData data;
  std::string error;
  // Held back until the loop ends, so that the setters work on a profile whose plain fields are
  // all in place, wherever these two elements stand in the file.
  std::vector<std::pair<bool, int>> setters;  // (is HIGH_SCORE, value), in file order
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string_view name = node.name();
    if (name == "HIGH_SCORE" || name == "CURRENT_LEVEL") {
      int value = 0;
      if (!Read(node, value, error)) return {std::nullopt, error};
      setters.emplace_back(name == "HIGH_SCORE", value);
      continue;
    }
    // A name with no match falls out of the loop and is ignored. A plain field that appears twice
    // keeps its last value.
    for (const auto& [field, reader] : Fields()) {
      if (field != name) continue;
      if (!reader(data, node, error)) return {std::nullopt, error};
      break;
    }
  }
  // Runs last, so whatever the setters change overrides the plain fields read above.
  for (auto [isHighScore, value] : setters) {
    if (isHighScore)
      data.HIGH_SCORE(value);
    else
      data.CURRENT_LEVEL(value);
  }
  return {std::move(data), ""};
}

}  // namespace progression
