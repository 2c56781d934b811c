// Any answer of the switch server: a record or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/zeq/zeq_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto res = ZEQAdManager::ParseSwitchAnswer(body, error);
  if (!res && error.empty()) __builtin_trap();
  if (res && !error.empty()) __builtin_trap();
  return 0;
}
