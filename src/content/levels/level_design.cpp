#include "content/levels/level_design.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"

namespace content::levels {
using nlohmann::json;

namespace {

// An optional member of an enumeration by its name; false when present but no member.
template <class E>
bool ReadMember(const json& j, const char* key, std::optional<E>& out, std::string& why) {
  // A missing key is a success that leaves the option empty. A key present with null goes on and
  // fails, since null is no string.
  if (!j.contains(key)) return true;
  const json& v = j.at(key);
  std::optional<E> e =
      v.is_string() ? TheEnumManager::FromString<E>(v.get<std::string>()) : std::nullopt;
  if (!e) {
    why = std::string("\"") + key + "\" names no item: " + v.dump();
    return false;
  }
  out = e;
  return true;
}

// One enemy; a mistake leaves it out (why), what would crash the battle refuses the file
// (refused, without the level and enemy that the caller names).
std::optional<EnemyDesign> ReadEnemy(const json& j, std::string& why, std::string& refused) {
  if (!j.is_object()) {
    why = "an enemy is not an object";
    return std::nullopt;
  }
  EnemyDesign e;
  auto t = j.find("template");
  if (t == j.end() || !t->is_string() || t->get<std::string>().empty()) {
    why = "an enemy has no \"template\"";
    return std::nullopt;
  }
  e.strTemplate = t->get<std::string>();
  if (NamesALevel(e.strTemplate)) {
    refused = "\"template\" names a level; an enemy must be a fighter's body";
    return std::nullopt;
  }
  bool hasX = j.contains("x"), hasY = j.contains("y");
  if (hasX != hasY || (hasX && (!j.at("x").is_number() || !j.at("y").is_number()))) {
    why = "\"x\" and \"y\" of " + e.strTemplate + " are not a pair of numbers";
    return std::nullopt;
  }
  if (hasX) {
    float place[2];
    const char* names[2] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
      std::optional<double> v = engine::ReadNumber(j.at(names[i]), -kMostPlace, kMostPlace, why);
      if (!v) {
        refused = std::string("\"") + names[i] + "\" " + why;
        return std::nullopt;
      }
      place[i] = static_cast<float>(*v);
    }
    e.vStartingPos = engine::Vec2{place[0], place[1]};
  }
  if (!ReadMember(j, "weapon", e.eWeapon, why) || !ReadMember(j, "hat", e.eHat, why) ||
      !ReadMember(j, "shield", e.eShield, why))
    return std::nullopt;
  if (j.contains("super")) {
    if (!j.at("super").is_boolean()) {
      why = "\"super\" of " + e.strTemplate + " is not true or false";
      return std::nullopt;
    }
    e.bSuperEnemy = j.at("super").get<bool>();
  }
  return e;
}

void Problem(std::vector<std::string>* problems, std::string text) {
  // Logged before the text is moved into the list.
  engine::Log::Warning("levels: " + text);
  if (problems) problems->push_back(std::move(text));
}

}  // namespace

bool NamesALevel(std::string_view templatePath) { return templatePath.starts_with("Levels/"); }

std::vector<LevelDesign> ParseLevelDesigns(std::string_view text,
                                           std::vector<std::string>* problems,
                                           std::string* refused) {
  std::vector<LevelDesign> out;
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") ||
      !doc.at("levels").is_array()) {
    Problem(problems, "not a levels file (an object with a \"levels\" list)");
    return out;
  }
  for (const json& l : doc.at("levels")) {
    auto n = l.is_object() ? l.find("level") : l.end();
    if (n == l.end() || !n->is_number_integer() || n->get<long long>() < 1 ||
        n->get<long long>() > 1000000) {
      Problem(problems, "a level without a level number from 1: " + l.dump().substr(0, 60));
      continue;
    }
    LevelDesign d;
    d.iLevel = n->get<int>();
    if (std::any_of(out.begin(), out.end(),
                    [&](const LevelDesign& o) { return o.iLevel == d.iLevel; })) {
      Problem(problems,
              "level " + std::to_string(d.iLevel) + " is designed twice; the first counts");
      continue;
    }
    if (auto lesson = l.find("lesson"); lesson != l.end() && lesson->is_string())
      d.strLesson = lesson->get<std::string>();
    auto enemies = l.find("enemies");
    if (enemies == l.end() || !enemies->is_array()) {
      Problem(problems, "level " + std::to_string(d.iLevel) + " has no \"enemies\" list");
      continue;
    }
    for (size_t i = 0; i < enemies->size(); ++i) {
      std::string why, refusal;
      if (auto enemy = ReadEnemy((*enemies)[i], why, refusal)) {
        d.enemies.push_back(std::move(*enemy));
      } else if (!refusal.empty()) {
        const json& t = (*enemies)[i]["template"];
        refusal = engine::Str("level ", d.iLevel, ", enemy ", i + 1, " (", t.get<std::string>(),
                              "): ", refusal);
        if (refused)
          *refused = std::move(refusal);
        else
          engine::Log::Error("levels: refused: " + refusal);
        return {};
      } else {
        Problem(problems, "level " + std::to_string(d.iLevel) + ": " + why);
      }
    }
    if (d.enemies.empty()) {
      Problem(problems, "level " + std::to_string(d.iLevel) + " has no enemy");
      continue;
    }
    out.push_back(std::move(d));
  }
  std::sort(out.begin(), out.end(),
            [](const LevelDesign& a, const LevelDesign& b) { return a.iLevel < b.iLevel; });
  return out;
}

std::vector<LevelDesign> LoadLevelDesigns(std::vector<std::string>* problems,
                                          std::string* refused) {
  std::optional<std::string> text = engine::Content::ReadText(kLevelsFile);
  if (!text) {
    Problem(problems, std::string("no ") + kLevelsFile + " in the content folder");
    return {};
  }
  std::string refusal;
  std::vector<LevelDesign> levels = ParseLevelDesigns(*text, problems, &refusal);
  if (!refusal.empty()) {
    refusal = engine::Content::PathOf(kLevelsFile).string() + ": " + refusal;
    if (refused)
      *refused = std::move(refusal);
    else
      engine::Log::Error("Refused " + refusal);
  }
  return levels;
}

}  // namespace content::levels
