#include "progression/catalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/content.h"
#include "engine/core/json_number.h"
#include "engine/platform/storage.h"

using json = nlohmann::json;
using namespace TheEnumManager;

namespace {

// The bounds of the catalogue's numbers: far above any item of the game, and low enough that
// the sums made with them stay inside an int (a price is damage x 12, defence x 150 or health
// x 3; a hat's percent is taken of health grown by armour and shield).
constexpr int kMostDamage = 100000;
constexpr int kMostDefense = 10000;
constexpr int kMostHealth = 100000;
constexpr int kMostPercent = 1000;
constexpr int kMostStock = 1000000;
constexpr int kMostCoins = 100000000;
constexpr float kLongestEffect = 3600.0f;  // seconds
constexpr float kMostDollars = 100000.0f;

// Reads the fields of one entry; the first problem is kept, with the file and the entry.
class Entry {
 public:
  // Keeps references to the JSON and to the error string, so both have to outlive the Entry;
  // where_ is its own. A string that already holds an error makes the Entry fail from the start.
  Entry(const json& j, std::string where, std::string& error)
      : j_(j), where_(std::move(where)), error_(error) {}

  bool ok() const { return error_.empty(); }

  // A number within its field's bounds (engine::ReadNumber's rule, as every file the game
  // reads): the bounds keep the sums made with it (prices, health, damage) inside an int.
  void Int(const char* name, int& out, int least, int most) {
    const json* v = Field(name);
    if (!v) return;
    std::string why;
    if (std::optional<int> n = engine::ReadWholeNumber(*v, least, most, why))
      out = *n;
    else
      Fail(std::string("\"") + name + "\" " + why);
  }
  void Float(const char* name, float& out, float least, float most) {
    const json* v = Field(name);
    if (!v) return;
    std::string why;
    if (std::optional<double> x = engine::ReadNumber(*v, least, most, why))
      out = static_cast<float>(*x);
    else
      Fail(std::string("\"") + name + "\" " + why);
  }
  void String(const char* name, std::string& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_string()) return Fail(std::string("\"") + name + "\" must be a text");
    out = v->get<std::string>();
  }
  template <class E>
  void Enum(const char* name, E& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_string()) return Fail(std::string("\"") + name + "\" must be a member name");
    auto value = FromString<E>(v->get<std::string>());
    if (!value)
      return Fail(std::string("\"") + name + "\": unknown name '" + v->get<std::string>() + "'");
    out = *value;
  }
  template <class E>
  void EnumList(const char* name, std::vector<E>& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_array()) return Fail(std::string("\"") + name + "\" must be a list of names");
    for (const json& item : *v) {
      auto value = item.is_string() ? FromString<E>(item.get<std::string>()) : std::nullopt;
      if (!value) return Fail(std::string("\"") + name + "\": unknown name " + item.dump());
      out.push_back(*value);
    }
  }
  void StringList(const char* name, std::vector<std::string>& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_array()) return Fail(std::string("\"") + name + "\" must be a list of texts");
    for (const json& item : *v) {
      if (!item.is_string()) return Fail(std::string("\"") + name + "\" must be a list of texts");
      out.push_back(item.get<std::string>());
    }
  }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = where_ + ": " + why;
  }

 private:
  // A null result means that the field is absent or an earlier read failed; either way the error
  // is set and the caller just returns. The fields asked for are therefore all required, while
  // extra ones in the file go unnoticed.
  const json* Field(const char* name) {
    if (!ok()) return nullptr;
    auto it = j_.find(name);
    if (it == j_.end()) {
      Fail(std::string("missing field \"") + name + "\"");
      return nullptr;
    }
    return &*it;
  }

  const json& j_;
  std::string where_;
  std::string& error_;
};

// A file's text parsed, or none with the reason.
std::optional<json> ReadJson(const std::filesystem::path& path, std::string& error) {
  std::optional<std::string> text = engine::ReadFileText(path);
  if (!text) {
    error = path.string() + ": missing or unreadable";
    return std::nullopt;
  }
  // The false turns exceptions off, so bad text gives a discarded value to test for in place of a
  // throw.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    error = path.string() + ": not valid JSON";
    return std::nullopt;
  }
  return j;
}

// The key text of entry i, to name it in messages.
std::string EntryName(const std::filesystem::path& path, const json& entry, size_t i,
                      const char* keyField) {
  // Entries are counted from 1, so index 0 with the key weapon_defaul reads "entry 1
  // (weapon_defaul)". An entry that is no object, or has no text key, gets just the number.
  std::string name = "entry " + std::to_string(i + 1);
  if (entry.is_object()) {
    auto it = entry.find(keyField);
    if (it != entry.end() && it->is_string()) name += " (" + it->get<std::string>() + ")";
  }
  return path.string() + ": " + name;
}

// Reads a file holding a list of records, each keyed by an enumeration member; every member
// must have exactly one record when `everyMember` is set.
template <class Record, class Key, class ReadFields>
bool ReadRecords(const std::filesystem::path& folder, const char* file, const char* keyField,
                 Key Record::*key, bool everyMember, std::vector<Record>& out, std::string& error,
                 ReadFields readFields) {
  std::filesystem::path path = folder / file;
  std::optional<json> j = ReadJson(path, error);
  if (!j) return false;
  if (!j->is_array()) {
    error = path.string() + ": must hold a list of entries";
    return false;
  }
  std::set<Key> seen;
  for (size_t i = 0; i < j->size(); ++i) {
    const json& item = (*j)[i];
    std::string where = EntryName(path, item, i, keyField);
    if (!item.is_object()) {
      error = where + ": must be an object";
      return false;
    }
    Record record;
    Entry entry(item, where, error);
    entry.Enum(keyField, record.*key);
    readFields(entry, record);
    // Has to come before the insert: after a failed key read the record still holds its default
    // key, which could then be reported as a repeat.
    if (!entry.ok()) return false;
    if (!seen.insert(record.*key).second) {
      error = where + ": a second record for the same member";
      return false;
    }
    out.push_back(std::move(record));
  }
  if (everyMember) {
    // SHIELD has 9 members, counting the one named none, so shields.json needs 9 records, in any
    // order. The first gap in value order is the one reported.
    for (Key member : AllValues<Key>()) {
      if (!seen.count(member)) {
        error = path.string() + ": no entry for " + std::string(ToString(member));
        return false;
      }
    }
  }
  return true;
}

// Looks for each name in the given key field of the records. An empty list passes, so the caller
// tests for emptiness where that matters.
template <class Item, class Record, class KeyField>
bool NamesKnown(const std::vector<Item>& names, const std::vector<Record>& records, KeyField key) {
  for (Item n : names) {
    bool found = false;
    for (const Record& r : records) found = found || r.*key == n;
    if (!found) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path CatalogueFolder() { return engine::Content::folder() / "catalogue"; }

CatalogueLoad LoadCatalogue(const std::filesystem::path& folder) {
  Catalogue c;
  std::string error;
  auto fail = [&]() { return CatalogueLoad{std::nullopt, error}; };

  if (!ReadRecords(folder, "weapons.json", "eWeapon", &WeaponData::eWeapon, true, c.weapons, error,
                   [](Entry& e, WeaponData& r) {
                     e.Enum("eKindOfArrow", r.eKindOfArrow);
                     e.Enum("eStrong", r.eStrong);
                     e.String("sprWeapon", r.sprWeapon);
                     e.String("objPrefab", r.objPrefab);
                     e.Int("iBaseDamage", r.iBaseDamage, 0, kMostDamage);
                   }))
    return fail();
  if (!ReadRecords(folder, "shields.json", "eShield", &ShieldData::eShield, true, c.shields, error,
                   [](Entry& e, ShieldData& r) {
                     e.String("strName", r.strName);
                     e.Enum("eStrong", r.eStrong);
                     e.String("sprIcon", r.sprIcon);
                     e.Int("iConfig_BaseDefense", r.iConfig_BaseDefense, 0, kMostDefense);
                     e.Int("iConfig_HpArmorExtral", r.iConfig_HpArmorExtral, 0, kMostPercent);
                   }))
    return fail();
  if (!ReadRecords(folder, "hats.json", "eHat", &HatData::eHat, true, c.hats, error,
                   [](Entry& e, HatData& r) {
                     e.String("strName", r.strName);
                     e.Enum("eStrong", r.eStrong);
                     e.String("sprIcon", r.sprIcon);
                     e.Int("iConfig_Headshot", r.iConfig_Headshot, 0, kMostDefense);
                     e.Int("iConfig_HpExtral", r.iConfig_HpExtral, 0, kMostPercent);
                   }))
    return fail();
  if (!ReadRecords(folder, "armors.json", "eArmor", &ArmorData::eArmor, true, c.armors, error,
                   [](Entry& e, ArmorData& r) {
                     e.String("strName", r.strName);
                     e.Enum("eStrong", r.eStrong);
                     e.String("sprIcon", r.sprIcon);
                     e.String("sprArmor", r.sprArmor);
                     e.String("sprCloak", r.sprCloak);
                     e.Int("iConfig_HP", r.iConfig_HP, 0, kMostHealth);
                     e.Int("iConfig_DamageExtral", r.iConfig_DamageExtral, 0, kMostPercent);
                   }))
    return fail();
  if (!ReadRecords(folder, "supports.json", "eSupport", &SupportData::eSupport, true, c.supports,
                   error, [](Entry& e, SupportData& r) {
                     e.String("sprIcon", r.sprIcon);
                     e.String("strName", r.strName);
                     e.String("strContent", r.strContent);
                     e.Int("iDefaultValue", r.iDefaultValue, 0, kMostStock);
                     e.Float("fProccessTime", r.fProccessTime, 0, kLongestEffect);
                     e.Int("iPrice", r.iPrice, 0, kMostCoins);
                   }))
    return fail();

  if (!ReadRecords(
          folder, "characters.json", "eKindOfCharacter", &CharacterData::eKindOfCharacter, true,
          c.characters, error, [&](Entry& e, CharacterData& r) {
            e.EnumList("_LIST_CONFIG_WEAPON", r._LIST_CONFIG_WEAPON);
            e.EnumList("LIST_CONFIG_HAT", r.LIST_CONFIG_HAT);
            e.EnumList("LIST_CONFIG_SHIELD", r.LIST_CONFIG_SHIELD);
            e.EnumList("LIST_CONFIG_ARMOR", r.LIST_CONFIG_ARMOR);
            e.StringList("LIST_PREFAB", r.LIST_PREFAB);
            e.Int("iBaseHp", r.iBaseHp, 1, kMostHealth);
            if (!e.ok()) return;
            bool enemy = r.eKindOfCharacter != KIND_OF_CHARACTER::character;
            // An enemy's equipment search needs something to search.
            if (enemy && (r._LIST_CONFIG_WEAPON.empty() || r.LIST_CONFIG_HAT.empty() ||
                          r.LIST_CONFIG_SHIELD.empty()))
              return e.Fail("an enemy kind needs weapons, hats and shields to choose from");
            if (r.LIST_PREFAB.empty() || (r.eKindOfCharacter != KIND_OF_CHARACTER::enemy_archer &&
                                          r.LIST_PREFAB.size() != 1))
              return e.Fail("\"LIST_PREFAB\" needs one body template (archers: one or more)");
            if (!NamesKnown(r._LIST_CONFIG_WEAPON, c.weapons, &WeaponData::eWeapon) ||
                !NamesKnown(r.LIST_CONFIG_HAT, c.hats, &HatData::eHat) ||
                !NamesKnown(r.LIST_CONFIG_SHIELD, c.shields, &ShieldData::eShield) ||
                !NamesKnown(r.LIST_CONFIG_ARMOR, c.armors, &ArmorData::eArmor))
              return e.Fail("a configured list names an item the catalogue lacks");
          }))
    return fail();

  if (!ReadRecords(folder, "coin_packs.json", "eIapPackage", &IAPdata::eIapPackage, true,
                   c.coinPacks.LIST_IAP_IN_GAME, error, [](Entry& e, IAPdata& r) {
                     e.String("strName", r.strName);
                     e.String("strContent", r.strContent);
                     e.String("strIdKeyStore", r.strIdKeyStore);
                     e.Float("fDollarPrice", r.fDollarPrice, 0, kMostDollars);
                     e.Int("iSellOff", r.iSellOff, 0, 100);
                     e.Int("iCoinToAdd", r.iCoinToAdd, 0, kMostCoins);
                   }))
    return fail();

  std::filesystem::path gamePath = folder / "game.json";
  std::optional<json> game = ReadJson(gamePath, error);
  if (!game) return fail();
  if (!game->is_object()) return {std::nullopt, gamePath.string() + ": must hold an object"};
  {
    Entry e(*game, gamePath.string(), error);
    e.Enum("eMode", c.mode);
    if (!e.ok()) return fail();
  }
  auto info = game->find("GAME_INFO");
  if (info == game->end() || !info->is_object())
    return {std::nullopt, gamePath.string() + ": missing object \"GAME_INFO\""};
  Entry e(*info, gamePath.string() + ": GAME_INFO", error);
  InfoGame& g = c.info;
  for (auto [name, field] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"NAME_GAME", &g.NAME_GAME},
           {"strLinkMoreGame", &g.strLinkMoreGame},
           {"strLinkLike", &g.strLinkLike},
           {"strFacebook", &g.strFacebook},
           {"strPolicy", &g.strPolicy},
           {"sprLogoPNG", &g.sprLogoPNG},
           {"strAddress", &g.strAddress},
           {"strEmailReport", &g.strEmailReport},
           {"strEmailContact", &g.strEmailContact},
           {"strAdmob_IdPublisher", &g.strAdmob_IdPublisher},
           {"strAdmob_Id_Banner", &g.strAdmob_Id_Banner},
           {"strAdmob_Id_Interstitital", &g.strAdmob_Id_Interstitital},
           {"strAdmob_Id_VideoReward", &g.strAdmob_Id_VideoReward},
           {"strTestDevicesId", &g.strTestDevicesId},
           {"strOrbelAds", &g.strOrbelAds}})
    e.String(name, *field);
  if (!e.ok()) return fail();
  return {std::move(c), ""};
}
