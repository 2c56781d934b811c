#pragma once
// The battle's effects as stored templates: blood, explosions, smoke, the freeze and its break,
// the boss aura and wood splinters. Each is a tree of particle systems. The one-shot effects
// switch themselves off when done, so a pool gets them back; the looping ones (freeze, boss
// aura) play until their user switches them off or stops them.

namespace content {

// Resource paths of the effect templates.
namespace effect {
inline constexpr const char* kBlood = "Effects/effect_blood";
inline constexpr const char* kExplosionYellow = "Effects/effect_explosion_yellow";
inline constexpr const char* kExplosionBlue = "Effects/effect_explosion_Blue";
inline constexpr const char* kExplosionFreeze = "Effects/effect_explosion_Freeze";
inline constexpr const char* kExplosionBoss = "Effects/effect_explosion_Boss";
inline constexpr const char* kSmoke = "Effects/effect_smock";
inline constexpr const char* kFreeze = "Effects/effect_freeze";
inline constexpr const char* kFreezeBreak = "Effects/effect_freeze_break";
inline constexpr const char* kBossAura = "Effects/eff_boss";
inline constexpr const char* kSplinters = "Effects/splinters";

// Every path above, one-shot effects first.
inline constexpr const char* kAll[] = {
    kBlood, kExplosionYellow, kExplosionBlue, kExplosionFreeze, kExplosionBoss,
    kSmoke, kFreezeBreak,     kSplinters,     kFreeze,          kBossAura};
}  // namespace effect

void RegisterEffects();

}  // namespace content
