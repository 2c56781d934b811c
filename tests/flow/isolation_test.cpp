// The game's tests start from a fresh program too: no subscriber, template or setting of an
// earlier test reaches the next, whichever fixture either uses.
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "flow/the_event_manager.h"
#include "progression/fixture.h"
#include "support/state_snapshot.h"

namespace {
// Outlives every test, so a handler left on the bus is safe to call (and is counted).
struct Leftover {
  int wins = 0;
  void HandleGameWin() { ++wins; }
};
Leftover g_leftover;

std::vector<std::string> GameSnapshot() {
  auto lines = EngineSnapshot();
  int before = g_leftover.wins;
  TheEventManager::PostGameEvent_OnGameWin();
  lines.push_back(Line("bus", TheEventManager::OnGameWin.size(), g_leftover.wins - before));
  return lines;
}

template <class Dirty, class Clean>
void DirtyThenClean() {
  ExpectCleanAfterDirty<Dirty, Clean>(GameSnapshot, [] {
    DirtyEngineState();
    TheEventManager::OnGameWin += GameEvent(&g_leftover, &Leftover::HandleGameWin);
  });
}
}  // namespace

TEST(TestIsolation, ProgressionAndAdTestsStartFromTheSameState) {
  {
    SCOPED_TRACE("progression, then ads");
    DirtyThenClean<ProgressionTest, AdsTest>();
  }
  {
    SCOPED_TRACE("ads, then progression");
    DirtyThenClean<AdsTest, ProgressionTest>();
  }
  {
    SCOPED_TRACE("progression twice");
    DirtyThenClean<ProgressionTest, ProgressionTest>();
  }
  {
    SCOPED_TRACE("ads twice");
    DirtyThenClean<AdsTest, AdsTest>();
  }
}
