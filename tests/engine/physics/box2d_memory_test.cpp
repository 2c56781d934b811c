// Box2D's memory, which the engine gives it from blocks kept for reuse: every block is aligned
// for Box2D's structures and holds what was asked, small or larger than any kept block, and a
// world grown, emptied and grown again runs as before.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(Box2DMemory, BlocksAreAlignedAndHoldWhatWasAskedForAnySize) {
  for (int round = 0; round < 2; ++round)  // the second round takes blocks given back
    for (int32 size : {1, 16, 24, 100, 1000, 16384, 16424, 300000, 3000000}) {
      SCOPED_TRACE(size);
      void* p = b2Alloc(size);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
      std::memset(p, 0xab, static_cast<size_t>(size));
      EXPECT_EQ(static_cast<unsigned char*>(p)[size - 1], 0xab);
      b2Free(p);
    }
  b2Free(nullptr);
}

TEST(Box2DMemory, AWorldFilledTwiceRunsTheSameBothTimes) {
  auto run = [] {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape floor;
    floor.SetAsBox(50.0f, 1.0f);
    ground->CreateFixture(&floor, 0.0f);
    std::vector<b2Body*> boxes;
    for (int i = 0; i < 300; ++i) {  // enough to grow Box2D's pools and trees several times
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.position.Set(-20.0f + 0.13f * static_cast<float>(i % 300), 2.0f + 1.1f * (i / 30));
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      b->CreateFixture(&box, 1.0f);
      boxes.push_back(b);
    }
    for (int step = 0; step < 120; ++step) world.Step(1.0f / 60.0f, 8, 3);
    std::vector<float> out;
    for (b2Body* b : boxes) out.push_back(b->GetPosition().x + b->GetPosition().y);
    return out;
  };
  EXPECT_EQ(run(), run());
}
