// One test leaves the program's state as dirty as it likes; the next starts from a fresh one.
#include <gtest/gtest.h>

#include "engine/physics_fixture.h"
#include "engine/platform_fixture.h"
#include "support/state_snapshot.h"

namespace {
template <class Dirty, class Clean>
void DirtyThenClean() {
  ExpectCleanAfterDirty<Dirty, Clean>(EngineSnapshot, DirtyEngineState);
}
}  // namespace

TEST(TestIsolation, AWorldTestLeavesNothingForTheNext) { DirtyThenClean<WorldTest, WorldTest>(); }

TEST(TestIsolation, PlatformAndPhysicsTestsStartFromTheSameState) {
  {
    SCOPED_TRACE("platform, then physics");
    DirtyThenClean<PlatformTest, PhysicsTest>();
  }
  {
    SCOPED_TRACE("physics, then platform");
    DirtyThenClean<PhysicsTest, PlatformTest>();
  }
}
