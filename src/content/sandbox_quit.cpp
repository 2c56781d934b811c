/*
 * Builds a hidden yes or no panel and opens or closes it with the back key. The component listens
 * to the ad layer's back key signal while it is enabled, and the two buttons report to its Answer.
 * Hiding the panel leaves the component running, because it sits on the canvas above.
 */
#include "content/sandbox_quit.h"

#include "ads/zeq/zeq_global.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace content {
namespace {

using namespace engine;

class SandboxQuitOffer : public Component {
 public:
  Ref<GameObject> panel;

  void OnEnable() override {
    // The callback holds a bare this, so it must be disconnected before the component goes away;
    // OnDisable does that with the number kept here.
    connection_ = ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Connect([this] { Toggle(); });
  }
  void OnDisable() override {
    ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Disconnect(connection_);
    connection_ = 0;
  }
  void Toggle() {
    if (GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
  }
  void Answer(bool quit) {
    // The panel closes on either answer, before quitting is asked for, so it is not left open if
    // the program goes on running.
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (quit) {
      Log::Info("Sandbox: the player quits");
      Application::Quit();
    }
  }

 private:
  int connection_ = 0;
};

}  // namespace

void BuildSandboxQuitOffer() {
  // Above the Sandbox's interface, below the ad layer's panels.
  GameObject* canvas = ui::MakeCanvas("SandboxQuitOffer", 800);
  // On the canvas, not on the panel: a component on the panel would be switched off with it and
  // could not hear the back key that reopens it.
  auto* offer = canvas->AddComponent<SandboxQuitOffer>();
  RectTransform* root = ui::MakeRect("SandboxQuit", &canvas->transform());
  root->Stretch();
  offer->panel = &root->gameObject();
  // The dimmed screen takes the presses that would reach the battlefield.
  ui::MakeImage("Dim", &root->transform(), nullptr, Color{0, 0, 0, 0.5f})
      ->GetComponent<RectTransform>()
      ->Stretch();
  Image* card = ui::MakeImage("Card", &root->transform(), Sprites::Find("rounded"),
                              Color{0.08f, 0.12f, 0.2f, 0.94f});
  card->type(ImageType::Sliced);
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {760, 320});
  Text* question = ui::MakeText("Question", &card->transform(), "退出游戏吗？  Quit the game?", 46);
  question->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50}, {720, 110}, {0.5f, 1});
  question->outlineWidth(2);
  Button* yes =
      ui::MakeButton("SandboxQuitYes", &card->transform(), "退出  Quit", Color::Rgb(0xe8663d));
  // Centres at -170 and 170 with a width of 300 leave 40 between the two buttons.
  yes->GetComponent<RectTransform>()->Place({0.5f, 0}, {-170, 40}, {300, 100}, {0.5f, 0});
  yes->onClick.AddListener([offer] { offer->Answer(true); });
  Button* no =
      ui::MakeButton("SandboxQuitNo", &card->transform(), "继续  Play on", Color::Rgb(0x3f8fdc));
  no->GetComponent<RectTransform>()->Place({0.5f, 0}, {170, 40}, {300, 100}, {0.5f, 0});
  no->onClick.AddListener([offer] { offer->Answer(false); });
  // Hidden last, so that the first back key opens the question; Toggle only flips the present
  // state.
  root->gameObject().SetActive(false);
}

}  // namespace content
