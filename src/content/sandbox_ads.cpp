/*
 * Turns a JSON list into a column of ad buttons, so they can be changed without touching code.
 * Load drops unusable entries, and each one left becomes a button whose ZEQBtn carries its type,
 * key and callback name. Without a readable list the column stays empty and the sandbox still
 * works.
 */
#include "content/sandbox_ads.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/zeq/zeq_panels.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace content {
namespace {

using ZEQAdManager::BtnType;

struct AdButton {
  std::string name, label, key, callBack;
  BtnType type = BtnType::AD_CLICK_EVENT;
};

std::vector<AdButton> Load() {
  const char* file = "Ad/SandboxAdButtons.json";
  auto text = engine::Content::ReadText(file);
  if (!text) return {};
  // Parsing without exceptions turns broken text into a discarded value, which is not an array and
  // so ends in the error below. A missing file returns earlier, without a message.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_array()) {
    engine::Log::Error(engine::Str(file, ": not a JSON list; no ad buttons"));
    return {};
  }
  std::vector<AdButton> out;
  for (auto& b : doc) {
    // Gives an empty string for a missing key, a value that is not a string or an entry that is
    // not an object, so one bad entry cannot throw.
    auto text = [&b](const char* k) {
      auto it = b.is_object() ? b.find(k) : b.end();
      return it != b.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AdButton a;
    std::optional<BtnType> type = ZEQType::Parse<BtnType>(text("btnType"));
    if (type) a.type = *type;
    a.name = text("name");
    a.label = text("label");
    a.key = text("key");
    a.callBack = text("callBack");
    if (!type || a.name.empty()) {
      engine::Log::Error(engine::Str(file, ": skipped a button without a name or a btnType"));
      continue;
    }
    out.push_back(a);
  }
  return out;
}

}  // namespace

void BuildSandboxAdButtons(engine::Transform* canvasRoot) {
  using namespace engine;
  RectTransform* column = ui::MakeRect("AdButtons", canvasRoot);
  // A compact column under the title panel that ends above the archer's head.
  column->Place({0, 1}, {40, -264}, {400, 372}, {0, 1});
  float y = 0;
  for (const AdButton& a : Load()) {
    Button* b = ui::MakeButton(a.name, &column->transform(), a.label, Color::Rgb(0x6a4fc9));
    b->GetComponent<RectTransform>()->Place({0, 1}, {0, y}, {400, 80}, {0, 1});
    if (auto* label = b->gameObject().GetComponentInChildren<Text>(true)) label->fontSize(34);
    auto* z = b->gameObject().AddComponent<ZEQAdManager::ZEQBtn>();
    z->btnType = a.type;
    z->key = a.key;
    z->callBack = a.callBack;
    // Each button is 80 high with a gap of 16. Four take 3 * 96 + 80 = 368 of the column's 372; a
    // fifth would hang below it.
    y -= 96;
  }
}

}  // namespace content
