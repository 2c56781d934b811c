#pragma once
// The desktop stand-in for a channel's native side: answers the bridge's Java methods, shows a
// clearly marked test card for each "ad" and sends the reports a real channel sends.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/zeq/zeq_type.h"
#include "engine/core/object.h"
#include "engine/platform/java_bridge.h"

namespace engine {
class Text;
class Image;
class Button;
}  // namespace engine

namespace ZEQAdManager {

struct DesktopChannelSettings {
  float fillRate = 1.0f;     // chance that a load gets an ad
  float loadTime = 0.5f;     // seconds until a unit is loaded
  float videoLength = 5.0f;  // seconds a rewarded or full video runs
  float closeDelay = 1.0f;   // seconds before an interstitial can be closed
  bool autoClose = false;    // close each card once it can be closed (unattended runs)
  bool failLoad = false;     // every load fails
  bool neverLoad = false;    // loads never finish
  bool failShow = false;     // every show fails
};
// Reads settings from JSON. A member of the wrong type or out of range (fillRate above 1, a
// negative time) or an unknown member answers none and the reason in error.
std::optional<DesktopChannelSettings> ParseDesktopChannelSettings(std::string_view json,
                                                                  std::string& error);

class DesktopChannel : public engine::JavaActivity {
 public:
  struct Card {
    std::string kind;    // "video", "interstitial", "native interstitial", "full video", ...
    std::string method;  // the Java method that showed it
    int param = 0;
    std::string type;  // report code of its unit ("" when its kind reports nothing)
    float remaining = 0.0f;
    bool closable = false;
    bool rewarded = false;
    bool completed = false;
  };
  struct Banner {
    std::string kind;
    int param = 0;
    std::string type;
  };

  DesktopChannel(ZEQType::Channel channel, DesktopChannelSettings settings);
  ~DesktopChannel() override;

  // The stand-in installed as the activity, or none.
  static DesktopChannel* Current();
  // Installs a stand-in for the channel (none for NONE).
  static void Install(ZEQType::Channel channel, const DesktopChannelSettings& settings);

  void Call(std::string_view method, const std::vector<engine::JavaArg>& args) override;
  // Answers "getWaterFallSetting": (0, type) a unit id, (1, type) an app id of this channel.
  std::optional<std::string> CallString(std::string_view method,
                                        const std::vector<engine::JavaArg>& args) override;
  void Tick(float realDelta) override;

  ZEQType::Channel channel() const { return channel_; }
  DesktopChannelSettings& settings() { return settings_; }
  const std::optional<Card>& card() const { return card_; }
  const std::optional<Banner>& banner() const { return banner_; }
  bool quitAsked() const { return quitAsked_; }
  // Units registered so far, by param: the Java method that registered each.
  const std::map<int, std::string>& registered() const { return registeredBy_; }

  // The card's close button; ignored while its countdown runs.
  void CloseCard();
  // The player closes the native banner.
  void CloseBannerByPlayer();
  void AnswerQuit(bool quit);

 private:
  struct Unit {
    std::string type;  // report code
    bool loaded = false;
    float loadLeft = -1.0f;  // < 0: not loading
  };
  void Register(std::string_view method, int param);
  void Show(std::string_view method, int param);
  void Report(const char* method, const std::string& type, int param, const char* msg);
  void StartLoad(Unit& unit);
  void ShowCard(Card card);
  void SyncObjects();

  ZEQType::Channel channel_;
  DesktopChannelSettings settings_;
  std::map<int, Unit> units_;
  std::map<int, std::string> registeredBy_;
  std::optional<Card> card_;
  std::optional<Banner> banner_;
  bool quitAsked_ = false;
  engine::Ref<engine::GameObject> cardObj_, bannerObj_;
};

// The on-screen form of the stand-in's card ("ZEQTestCard") and banner ("ZEQTestBanner");
// "Close" (and "QuitYes"/"QuitNo" on the quit card) are its buttons.
class DesktopAdCard : public engine::Component {
 public:
  bool isBanner = false;
  void Awake() override;
  void Update() override;

 private:
  void BuildCard();
  void BuildBanner();
  engine::Text* kind_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Image* progress_ = nullptr;
  engine::Button* close_ = nullptr;
  engine::GameObject* quitButtons_ = nullptr;
};

}  // namespace ZEQAdManager
