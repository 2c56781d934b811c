#pragma once
// Placement data: one asset per ad unit, the global settings asset and the scheduling record
// built from each asset.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/zeq/zeq_type.h"

namespace ZEQAdManager {

using ZEQType::Channel;
using ZEQType::InitAdType;
using ZEQType::ShowAdType;

// The rules of a placement, as the asset states them and as each record built from it carries
// them (the unit handle included).
struct ZEQPlacementRules {
  bool isFirst = true;
  bool isInterval = false;
  int interval = 0;
  bool stopInterval = false;
  int param = 0;
  bool isPause = false;
  bool isCD = false;
  int CDTime = 0;
  bool stopCDTime = false;
  bool isDealyTime = false;
  int delayTime = 0;
  bool isRefresh = false;
  int refreshTime = 0;
  bool isRemoveKey = false;
  std::string removeKey;
  bool isBannerRefreshForScene = false;
  std::string sceneName;

  bool operator==(const ZEQPlacementRules&) const = default;
};

// One ad unit and the rules of its placements, as shipped in Ad/Init/<CHANNEL>/.
class AdData : public ZEQPlacementRules {
 public:
  virtual ~AdData() = default;

  Channel channel = Channel::NONE;
  InitAdType adType = InitAdType::initNativeBanner;
  std::string showKey;
  std::string closeKey;
  std::string openId;
  int limit = -1;
  std::string style;
  std::string adId;
  std::string testAdId;
  std::string height, width;
  ZEQType::AlignAdType alignAdType = ZEQType::AlignAdType::TOP_LEFT;
  std::string top, left, bottom, right;

  // What the channel's asset kind does once its fields are read: take its channel and, when
  // the editor left the handle at 0, a run-unique one.
  virtual void OnLoaded() {}
};

// Channel assets: set their channel and a run-unique handle on load.
class ChannelAdData : public AdData {
 public:
  explicit ChannelAdData(Channel c) : own_(c) {}
  void OnLoaded() override;

 private:
  Channel own_;
};
class OPPOData : public ChannelAdData {
 public:
  OPPOData() : ChannelAdData(Channel::OPPO) {}
};
class VIVOData : public ChannelAdData {
 public:
  VIVOData() : ChannelAdData(Channel::VIVO) {}
};
class XMData : public ChannelAdData {
 public:
  XMData() : ChannelAdData(Channel::XIAOMI) {}
};
class HWData : public ChannelAdData {
 public:
  HWData() : ChannelAdData(Channel::HUAWEI) {}
};
class TOPONData : public ChannelAdData {
 public:
  TOPONData() : ChannelAdData(Channel::TOPON) {}
};
class P_233Data : public ChannelAdData {
 public:
  P_233Data() : ChannelAdData(Channel::P_233) {}
};
class P_4399Data : public ChannelAdData {
 public:
  P_4399Data() : ChannelAdData(Channel::P_4399) {}
};

// A positive number unique within the run (asset identities).
int NextRunIdentity();

// The asset kind of a channel's folder (a plain AdData for NONE).
std::unique_ptr<AdData> MakeAdData(Channel c);

// Reads one asset from JSON text. A bad asset (not JSON, a member of the wrong type, an
// unknown enumeration name, a negative count or time) answers none and says why in error.
std::unique_ptr<AdData> ParseAdData(Channel folder, std::string_view json, std::string& error);

// Every asset of Ad/Init/<channel>/ in file-name order; bad ones are logged with their file
// name and skipped.
std::vector<std::unique_ptr<AdData>> LoadAdAssets(Channel c);

// The global settings asset (Ad/ZEQOrbelAdEditor.json).
struct ZEQOrbelAdEditor {
  Channel channel = Channel::NONE;
  bool isTest = false;
  bool isRefresh = false;
  float setBannerIntervalTime = 30.0f;
  bool testAds = false;
  bool isLog = false;
};
ZEQOrbelAdEditor LoadAdEditor();
std::optional<ZEQOrbelAdEditor> ParseAdEditor(std::string_view json, std::string& error);

// The run-time record of one placement key: the asset's rules and what the key does.
class ZEQShowAD : public ZEQPlacementRules {
 public:
  ShowAdType showAdType = ShowAdType::showBanner;
  std::string key;
  bool isClose = false;
};

class ZEQEditorTools {
 public:
  // The action of a record built from a unit kind (direction 1 = show, 0 = close).
  static ShowAdType GetTyep(InitAdType type, int direction);
};

}  // namespace ZEQAdManager
