#pragma once
// The --trace line of a bus post: {"event":"bus","frame":N,"time":T,"name":"OnGameWin", ...}.
// Posts about combatants and projectiles add what the layer that knows them writes (the
// battle's, set at start-up); without it they carry their name alone. Callers check
// engine::Trace::enabled() first, so a run without a trace builds nothing.
#include <nlohmann/json.hpp>
#include <string_view>

class CharacterBase;
class Arrow;
class Fireball;
namespace TheEnumManager {
enum class SUPPORT : int;
}

namespace flow {

void TraceBus(std::string_view name);
void TraceBus(std::string_view name, TheEnumManager::SUPPORT support);
void TraceBus(std::string_view name, const CharacterBase* character);
void TraceBus(std::string_view name, const CharacterBase* character, const Arrow* arrow);
void TraceBus(std::string_view name, const Arrow* arrow);
void TraceBus(std::string_view name, const Fireball* fireball);
// A post about the player archer's health and protection.
void TraceBusPlayer(std::string_view name);

// What a post about combatants and projectiles adds to its line, after its time and name.
struct BusTraceDetail {
  using Line = nlohmann::ordered_json;
  void (*character)(Line& line, const CharacterBase* character) = nullptr;
  void (*hit)(Line& line, const CharacterBase* character, const Arrow* arrow) = nullptr;
  void (*arrow)(Line& line, const Arrow* arrow) = nullptr;
  void (*fireball)(Line& line, const Fireball* fireball) = nullptr;
  void (*player)(Line& line) = nullptr;
};
void TraceBusWith(const BusTraceDetail& detail);

}  // namespace flow
