// What a lower layer holds of a piece above it: a record or an interface that lives as long as
// a component, read as none from the moment that component's object is destroyed.
#include <gtest/gtest.h>

#include "flow/held.h"
#include "support/fresh_state.h"

using namespace engine;

namespace {

struct Record {
  int value = 0;
};

class Greeter : public flow::Answered<Greeter> {
 public:
  virtual int Greet() const = 0;

 protected:
  ~Greeter() = default;
};

// A component that owns a record and answers for Greeter.
class Owner : public Component, public Greeter {
 public:
  Record record;
  int greeting = 1;
  int Greet() const override { return greeting; }
};

class HeldTest : public FreshStateTest {};

TEST_F(HeldTest, AHeldRecordReadsAsNoneOnceItsOwnerIsDestroyed) {
  flow::Held<Record> none;
  EXPECT_FALSE(none);
  auto* owner = world().CreateObject("Owner")->AddComponent<Owner>();
  flow::Held<Record> held(&owner->record, *owner);
  ASSERT_TRUE(held);
  held->value = 3;
  EXPECT_EQ(owner->record.value, 3);
  // Switched off it is still there; destroyed it is gone at once, before the frame ends.
  owner->gameObject().SetActive(false);
  EXPECT_EQ(held.get(), &owner->record);
  world().Destroy(&owner->gameObject());
  EXPECT_EQ(held.get(), nullptr);
  Frames(1);
  EXPECT_EQ(held.get(), nullptr);
}

TEST_F(HeldTest, TheAnswererIsTheLastToSaySoAndNoneOnceItIsGone) {
  EXPECT_EQ(Greeter::Current(), nullptr);
  auto* first = world().CreateObject("First")->AddComponent<Owner>();
  auto* second = world().CreateObject("Second")->AddComponent<Owner>();
  second->greeting = 2;
  Greeter::AnsweredBy(*first, *first);
  ASSERT_NE(Greeter::Current(), nullptr);
  EXPECT_EQ(Greeter::Current()->Greet(), 1);
  Greeter::AnsweredBy(*second, *second);
  EXPECT_EQ(Greeter::Current()->Greet(), 2);
  world().Destroy(&second->gameObject());
  EXPECT_EQ(Greeter::Current(), nullptr);  // the first does not come back by itself
}

}  // namespace
