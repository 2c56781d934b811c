#pragma once
// Switches scenes behind the loading curtain and opens and closes the popups; every popup but
// the curtain is announced on the bus, which freezes the battle. Each scene brings its own.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"

namespace engine {
class Camera;
}

namespace ui_manager_names {
#define ARROWDUEL_POP_UP_MEMBERS(X) \
  X(setting)                        \
  X(pause)                          \
  X(note)                           \
  X(about_us)                       \
  X(shop)                           \
  X(victory) X(gameover) X(rate) X(video_reward) X(loading) X(reward) X(check_in) X(tutorial)
NAMED_ENUM(POP_UP, ARROWDUEL_POP_UP_MEMBERS)
#define ARROWDUEL_SCENE_MEMBERS(X) X(Menu) X(Gameplay)
NAMED_ENUM(SCENE, ARROWDUEL_SCENE_MEMBERS)
}  // namespace ui_manager_names

class TheUiManager : public engine::Component, public engine::SingleInstance<TheUiManager> {
 public:
  using POP_UP = ui_manager_names::POP_UP;
  using SCENE = ui_manager_names::SCENE;

  struct PopUp {
    POP_UP ePopup = POP_UP::setting;
    engine::Ref<engine::GameObject> objPopup;
  };

  std::vector<PopUp> LIST_POP_UP;  // entry i is the popup of value i
  int iTotalPopup = 0;
  SCENE CURRENT_SCENE = SCENE::Menu;
  bool bLoadingScene = false;

  void ShowPopup(POP_UP _popup);
  void ShowPopup(POP_UP _popup, float _timedelay);
  void HidePopup(POP_UP _popup);
  void HideAll();
  bool isShowing() const;
  bool isShowing(POP_UP _poup) const;
  void LoadScene(SCENE _scene);
  void LoadLink(const std::string& _link);
  void ReportEmail();
  // The bug report's mailto link: address, subject and body, each percent-encoded.
  static std::string ReportEmailLink();
  void SetCameraForPopupCanvas(engine::Camera* _cam) { (void)_cam; }
  void AutoUpdateListEnum();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Of the popups up, only the one on top is seen: one opened over another (the settings over
  // the pause) hides the one below until it closes, so their titles never stack.
  void ShowOnlyTheTop();
  engine::GameObject* PopupObject(POP_UP _popup) const;  // none outside the list
  // The curtain hides the others and itself through this manager.
  void HoldCurtain(engine::GameObject& curtain);
  engine::Routine IeShowPopup(POP_UP _popup, float _timedelay);
  engine::Routine IeLoadScene(SCENE _scene);
};
