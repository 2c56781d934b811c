#pragma once
// The notice: short messages, and the confirmation that pays what a rewarded video earned.
#include <string>
#include <string_view>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/single_instance.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace note_names {
// no_store: a paid coin pack chosen where there is no store to pay in.
#define ARROWDUEL_NOTE_MEMBERS(X) \
  X(not_enough_coin) X(not_enough_level_to_unlock) X(no_store) X(reset_game)
NAMED_ENUM(NOTE, ARROWDUEL_NOTE_MEMBERS)
}  // namespace note_names

class Note : public engine::Component, public engine::SingleInstance<Note> {
 public:
  using NOTE = note_names::NOTE;

  static inline std::string NOTE_CONTENT;
  engine::Ref<engine::Button> buBack, buDone;
  engine::Ref<engine::Text> txtContent;

  // Callers show the popup note first, then set what it says.
  static void SetNote(const std::string& content);
  // Shows the popup note and, unless empty, sets what it says: how the ad facade opens it
  // for a watched video's reward.
  static void OpenForReward(std::string_view content);
  void SetButton(engine::Button* button);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Confirm();
};
