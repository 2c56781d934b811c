#pragma once
// The --trace line of a bus post: {"event":"bus","frame":N,"time":T,"name":"OnGameWin", ...}
// with, for combatant events, the combatant's kind and id, and for hits also the projectile's
// owner and the body part struck. Callers check engine::Trace::enabled() first, so a run
// without a trace builds nothing.
#include <string_view>

class CharacterBase;
class Arrow;
namespace TheEnumManager {
enum class SUPPORT : int;
}

namespace flow {

void TraceBus(std::string_view name);
void TraceBus(std::string_view name, const CharacterBase* character);
void TraceBus(std::string_view name, const CharacterBase* character, const Arrow* arrow);
void TraceBus(std::string_view name, const Arrow* arrow);
void TraceBus(std::string_view name, TheEnumManager::SUPPORT support);

}  // namespace flow
