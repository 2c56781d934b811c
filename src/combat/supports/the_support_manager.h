#pragma once
// The battle supports the player spends: one button each on the battle's HUD showing how many
// are owned ("+" when none is left) under a dark overlay that drains while the support cools
// down. A tap on a ready button, or its key (1 to 4, a gamepad's shoulder and face buttons),
// spends one, saves the new count at once, cools the button down for as long as the effect
// lasts, plays the support's sound and posts OnActivedSupport; the combatants apply the effect.
#include <vector>

#include "engine/core/object.h"
#include "flow/held.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class TheSupportManager;

// What the supports ask of the battle around them: whether it is in play. The battle
// controller answers while it lives.
class SupportHost : public flow::Answered<SupportHost> {
 public:
  virtual bool BattleInPlay() const = 0;

 protected:
  ~SupportHost() = default;
};

struct UnitSupport {
  // Every support starts a battle cooling down for this long.
  static constexpr float kStartDelay = 5.0f;

  TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
  int iValue = 0;
  engine::Ref<engine::Button> buActive;
  engine::Ref<engine::Text> txtValue;
  engine::Ref<engine::Image> imaBlack;
  float fTimeDelay = kStartDelay;
  float fCountTime = 0.0f;

  // Reads the count owned and wires the button to the manager's record of this support.
  void Init(TheSupportManager& manager);
  void Update();
  void ShowInfo();
  bool IsReady() const;
  void Active();
};

class TheSupportManager : public engine::Component {
 public:
  // The first live manager; none when there is none.
  static TheSupportManager* Instance();

  std::vector<UnitSupport> LIST_SUPPORT;

  // The first record of that support, or none.
  UnitSupport* GetSupport(TheEnumManager::SUPPORT _support);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The support keys of this frame, while nothing covers the battle.
  void ReadKeys();
};
