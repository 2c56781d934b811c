/*
 * Checks the event lists of TheEventManager: handlers are added and removed with += and -=, and a
 * Post function calls them at once, in order. Most handlers append a line to g_calls or bump a
 * counter, and the test compares that trace after posting. The lists are static and outlive a
 * test, so the fixture empties them before and after each one. The later tests use components of
 * the shared World, where a destroyed object stays in memory until the next Step, and check that
 * the lists never call a dead listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "flow/the_event_manager.h"
#include "flow/the_enum_manager.h"

using TheEnumManager::SUPPORT;

namespace {
// One trace for all receivers, so the order of its strings is the order of the calls across
// objects. Tests clear it between raises to see each raise alone.
std::vector<std::string> g_calls;

// A plain receiver, not a component. Listeners are locals of a test body and are gone before
// TearDown, which empties the lists that still point to them before anything else is posted.
struct Listener {
  explicit Listener(std::string n) : name(std::move(n)) {}
  std::string name;
  // Runs after the call is recorded, so a test can subscribe, post or throw from inside a raise.
  std::function<void()> onShot;
  void HandleShot() {
    g_calls.push_back(name + ".shot");
    if (onShot) onShot();
  }
  void HandleOther() { g_calls.push_back(name + ".other"); }
  void HandleDie(CharacterBase* c) {
    // The pointer is only turned into a decimal number, never followed, so made-up addresses and
    // null are fine here.
    g_calls.push_back(name + ".die:" + std::to_string(reinterpret_cast<uintptr_t>(c)));
  }
  void HandleSupport(SUPPORT s) {
    // ToString is found through the namespace of its argument, since only SUPPORT itself is
    // imported.
    g_calls.push_back(name + ".support:" + std::string(ToString(s)));
  }
};

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other tests in the same program may have left subscriptions behind, and these would add
    // calls to the trace.
    TheEventManager::ClearAllForTests();
    g_calls.clear();
  }
  void TearDown() override { TheEventManager::ClearAllForTests(); }
};
}  // namespace

TEST_F(EventBusTest, PostingWithNoSubscriberDoesNothing) {
  TheEventManager::PostGameEvent_OnGameWin();
  TheEventManager::PostEnemy_OnCharacterDie(nullptr);
  TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBusTest, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
  Listener a{"a"}, b{"b"};
  // The list is not a set: the second subscription of a makes a separate entry, giving a, b, a.
  TheEventManager::OnPlayerShot += GameEvent(&a, &Listener::HandleShot);
  TheEventManager::OnPlayerShot += GameEvent(&b, &Listener::HandleShot);
  TheEventManager::OnPlayerShot += GameEvent(&a, &Listener::HandleShot);
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot", "b.shot", "a.shot"}));

  // Unsubscribing removes the last equal handler only.
  g_calls.clear();
  // Taking out the last a leaves a, b. Taking out the first would leave b, a, so the order shows
  // which entry went.
  TheEventManager::OnPlayerShot -= GameEvent(&a, &Listener::HandleShot);
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot", "b.shot"}));
}

TEST_F(EventBusTest, HandlersAreEqualOnlyWhenReceiverAndOperationMatch) {
  Listener a{"a"}, b{"b"};
  // Each += and -= builds a new handler object, so a match can rest only on the receiver and the
  // operation. The next two removals each get one half wrong and must leave this entry in place.
  TheEventManager::OnGameWin += GameEvent(&a, &Listener::HandleShot);
  TheEventManager::OnGameWin -= GameEvent(&a, &Listener::HandleOther);  // other operation
  TheEventManager::OnGameWin -= GameEvent(&b, &Listener::HandleShot);   // other receiver
  TheEventManager::PostGameEvent_OnGameWin();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot"}));
  TheEventManager::OnGameWin -= GameEvent(&a, &Listener::HandleShot);
  TheEventManager::OnGameWin -= GameEvent(&a, &Listener::HandleShot);  // absent: no change
  EXPECT_TRUE(TheEventManager::OnGameWin.empty());
}

TEST_F(EventBusTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Listener a{"a"}, b{"b"}, c{"c"};
  // While a is being called, b leaves the list and c joins it. The raise under way still calls b
  // and not c, because it keeps to the subscriptions it began with.
  a.onShot = [&] {
    TheEventManager::OnPlayerShot -= GameEvent(&b, &Listener::HandleShot);
    TheEventManager::OnPlayerShot += GameEvent(&c, &Listener::HandleShot);
  };
  TheEventManager::OnPlayerShot += GameEvent(&a, &Listener::HandleShot);
  TheEventManager::OnPlayerShot += GameEvent(&b, &Listener::HandleShot);
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot", "b.shot"}));
  g_calls.clear();
  // Without the hook the second raise changes nothing and simply shows the list as it now stands:
  // a, c.
  a.onShot = nullptr;
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot", "c.shot"}));
}

TEST_F(EventBusTest, NestedPostsRunToCompletionInsideTheOuterRaise) {
  Listener level{"level"}, screen{"screen"}, part{"part"};
  // Posting is a direct call, not a queue: screen runs while level is still in its handler, before
  // part gets its turn. A queue would give level, part, screen.
  level.onShot = [] { TheEventManager::PostGameEvent_OnGameWin(); };
  TheEventManager::OnPlayerShot += GameEvent(&level, &Listener::HandleShot);
  TheEventManager::OnPlayerShot += GameEvent(&part, &Listener::HandleShot);
  TheEventManager::OnGameWin += GameEvent(&screen, &Listener::HandleOther);
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"level.shot", "screen.other", "part.shot"}));
}

TEST_F(EventBusTest, AFailingHandlerEndsTheRaiseAndReachesThePoster) {
  Listener a{"a"}, b{"b"};
  // The exception passes through the raise to whoever posted, and b, next in the list, is skipped.
  // Code after a post therefore cannot count on every handler having run.
  a.onShot = [] { throw std::runtime_error("handler failed"); };
  TheEventManager::OnPlayerShot += GameEvent(&a, &Listener::HandleShot);
  TheEventManager::OnPlayerShot += GameEvent(&b, &Listener::HandleShot);
  EXPECT_THROW(TheEventManager::PostGameEvent_OnPLayerShot(), std::runtime_error);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.shot"}));
}

TEST_F(EventBusTest, SupportPostLogsTheMemberNameAfterTheHandlers) {
  Listener a{"a"};
  engine::Log::Capture log;
  TheEventManager::OnActivedSupport += SupportEvent(&a, &Listener::HandleSupport);
  // Subscribe does the same as +=, so a is now listed twice and is recorded twice.
  TheEventManager::OnActivedSupport.Subscribe(SupportEvent(&a, &Listener::HandleSupport));
  // Writes to the same log as the bus, which makes the order of handler and bus line visible. The
  // trace in g_calls could not show it.
  struct LogsWhenCalled {
    void Handle(SUPPORT) { engine::Log::Debug("handler ran"); }
  } marker;
  TheEventManager::OnActivedSupport += SupportEvent(&marker, &LogsWhenCalled::Handle);
  TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::more_hp);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.support:more_hp", "a.support:more_hp"}));
  // ASSERT, because the next lines index both entries.
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].text, "handler ran");
  EXPECT_EQ(log.entries()[1].text, "POST SUPPORT: more_hp");
}

TEST_F(EventBusTest, OtherRaisesLogNothing) {
  engine::Log::Capture log;
  // One raise without an argument and one with a pointer stand in for the raises that do not log.
  TheEventManager::PostGameEvent_OnGameOver();
  TheEventManager::PostEvent_OnNewArrow(nullptr);
  EXPECT_TRUE(log.entries().empty());
}

// Every raise operation calls its own list and no other.
TEST_F(EventBusTest, EachRaiseReachesOnlyItsOwnEvent) {
  // Keeps the subscription and the raise of one event apart, so that any raise can be tried
  // against any subscription. The name serves the failure message.
  struct Row {
    const char* name;
    std::function<void(Listener&)> subscribe;
    std::function<void()> raise;
  };
  // Made-up addresses that tell the arguments apart. The handlers only print them as numbers and
  // must not follow them, as no object lives there.
  auto* who = reinterpret_cast<CharacterBase*>(0x10);
  auto* arrow = reinterpret_cast<Arrow*>(0x20);
  auto* ball = reinterpret_cast<Fireball*>(0x30);
// Builds the row of an event without arguments: E is the event list, whose name also becomes the
// label, and P the function that raises it.
#define GAME_ROW(E, P)                                                                 \
  Row {                                                                                \
#E, [](Listener& l) { TheEventManager::E += GameEvent(&l, &Listener::HandleShot); }, \
      [] { TheEventManager::P(); } \
  }
  // Receives the events that carry arrows or fireballs, whose signatures Listener has no handlers
  // for.
  struct HitRecorder {
    std::vector<std::string>* out;
    void Hit(CharacterBase* c, Arrow* a) {
      out->push_back(std::to_string(reinterpret_cast<uintptr_t>(c)) + "/" +
                     std::to_string(reinterpret_cast<uintptr_t>(a)));
    }
    void OnArrow(Arrow* a) { out->push_back(std::to_string(reinterpret_cast<uintptr_t>(a))); }
    void OnBall(Fireball* f) { out->push_back(std::to_string(reinterpret_cast<uintptr_t>(f))); }
  };
  // Static, so the lambdas that capture nothing can still name it.
  static HitRecorder rec{&g_calls};
// Like GAME_ROW, for events with a character and an arrow. The subscription ignores the Listener
// it is given and uses rec, while the raise carries copies of both pointers.
#define HIT_ROW(E, P)                                                                           \
  Row {                                                                                         \
#E, [](Listener&) { TheEventManager::E += CharacterHitEvent(&rec, &HitRecorder::Hit); }, [= \
    ] { TheEventManager::P(who, arrow); }                                                       \
  }
  // List and raise are paired by hand because their names do not always match, as with
  // OnPlayerShot and PostGameEvent_OnPLayerShot.
  std::vector<Row> rows = {
      GAME_ROW(OnPlayerShot, PostGameEvent_OnPLayerShot),
      GAME_ROW(OnStartLevel, PostGameEvent_OnStartLevel),
      GAME_ROW(OnGameWin, PostGameEvent_OnGameWin),
      GAME_ROW(OnGameOver, PostGameEvent_OnGameOver),
      GAME_ROW(OnShowPopup, PostGameEvent_OnShowPopup),
      GAME_ROW(OnHidePopup, PostGameEvent_OnHidePopup),
      GAME_ROW(OnSoundOnOff, PostGameEvent_OnSoundOnOff),
      GAME_ROW(OnMusicOnOff, PostGameEvent_OnMusicOnOff),
      GAME_ROW(OnUpdateInfo, PostGameEvent_OnUpdateInfo),
      GAME_ROW(OnHighScore, PostGameEvent_OnHighScore),
      GAME_ROW(OnChangeOutfit, PostGameEvent_OnChangeOutfit),
      GAME_ROW(OnHeadshot, PostGameEvent_OnHeadshot),
      GAME_ROW(OnUpdatePlayerHealth, PostGameEvent_OnUpdatePlayerHealth),
      GAME_ROW(OnX2Coin, PostGameEvent_OnX2Coin),
      GAME_ROW(OnLoadLevelDone, PostGameEvent_OnLoadLevelDone),
      GAME_ROW(OnGetWeaponFromAds, PostGameEvent_OnGetWeaponFromAds),
      Row{"OnCharacterDie",
          [](Listener& l) {
            TheEventManager::OnCharacterDie += CharacterEvent(&l, &Listener::HandleDie);
          },
          [=] { TheEventManager::PostEnemy_OnCharacterDie(who); }},
      Row{"OnCharacterBorn",
          [](Listener& l) {
            // Reusing HandleDie is fine: only one event is subscribed at a time, and the loop
            // counts calls without reading their text.
            TheEventManager::OnCharacterBorn += CharacterEvent(&l, &Listener::HandleDie);
          },
          [=] { TheEventManager::PostEnemy_OnCharacterBorn(who); }},
      HIT_ROW(OnWeaponHitHat, PostEnemy_OnWeaponHitHat),
      HIT_ROW(OnWeaponHitShield, PostEnemy_OnWeaponHitShield),
      HIT_ROW(OnWeaponHitHeadshot, PostEnemy_OnWeaponHitHeadshot),
      HIT_ROW(OnWeaponHitBody, PostEnemy_OnWeaponHitBody),
      Row{"OnNewArrow",
          [](Listener&) { TheEventManager::OnNewArrow += ArrowEvent(&rec, &HitRecorder::OnArrow); },
          [=] { TheEventManager::PostEvent_OnNewArrow(arrow); }},
      Row{"OnDestroyArrow",
          [](Listener&) {
            TheEventManager::OnDestroyArrow += ArrowEvent(&rec, &HitRecorder::OnArrow);
          },
          [=] { TheEventManager::PostEvent_OnDestroyArrow(arrow); }},
      Row{"OnFireballExplosion",
          [](Listener&) {
            TheEventManager::OnFireballExplosion += FireballEvent(&rec, &HitRecorder::OnBall);
          },
          [=] { TheEventManager::PostEvent_FireballExplosion(ball); }},
      Row{"OnActivedSupport",
          [](Listener& l) {
            TheEventManager::OnActivedSupport += SupportEvent(&l, &Listener::HandleSupport);
          },
          [] { TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield); }},
  };
#undef GAME_ROW
#undef HIT_ROW
  // 16 plain events, 2 for characters, 4 for hits, 2 for arrows, 1 for fireballs and 1 for
  // supports. A lost row fails here, but a new event goes unnoticed until it gets a row and this
  // number is raised.
  ASSERT_EQ(rows.size(), 26u);
  Listener l{"l"};
  // Tries every pair, 26 by 26 or 676 raises: with only event i subscribed, raise k must leave one
  // record when k equals i and none otherwise.
  for (size_t i = 0; i < rows.size(); ++i) {
    // Without this the subscriptions of earlier rows would pile up and answer too.
    TheEventManager::ClearAllForTests();
    rows[i].subscribe(l);
    for (size_t k = 0; k < rows.size(); ++k) {
      g_calls.clear();
      rows[k].raise();
      EXPECT_EQ(g_calls.size(), i == k ? 1u : 0u)
          << "subscribed to " << rows[i].name << ", raised " << rows[k].name;
    }
  }
  // The arguments arrive as posted.
  TheEventManager::ClearAllForTests();
  TheEventManager::OnWeaponHitBody += CharacterHitEvent(&rec, &HitRecorder::Hit);
  g_calls.clear();
  TheEventManager::PostEnemy_OnWeaponHitBody(who, arrow);
  // 0x10 and 0x20 in decimal, with the character first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"16/32"}));
}

// A component that listens while it is enabled, as every subscriber in the game does.
namespace {
// Adds and removes equal handlers in OnEnable and OnDisable, so each time it is switched on it
// holds one entry, not a growing number.
struct WinListener : engine::Component {
  int wins = 0;
  void OnEnable() override {
    TheEventManager::OnGameWin += GameEvent(this, &WinListener::HandleGameWin);
  }
  void OnDisable() override {
    TheEventManager::OnGameWin -= GameEvent(this, &WinListener::HandleGameWin);
  }
  void HandleGameWin() { ++wins; }
};
}  // namespace

TEST_F(EventBusTest, ComponentsListenOnlyWhileEnabled) {
  engine::World& world = engine::World::Get();
  // The world is shared between tests, and objects left in it would take part in the Step below.
  world.Clear();
  engine::GameObject* obj = world.CreateObject("screen");
  WinListener* w = obj->AddComponent<WinListener>();
  TheEventManager::PostGameEvent_OnGameWin();
  obj->SetActive(false);
  TheEventManager::PostGameEvent_OnGameWin();
  obj->SetActive(true);
  TheEventManager::PostGameEvent_OnGameWin();
  // The first and third posts count and the second, made while the object is inactive, does not.
  // This needs OnEnable to have run by the time AddComponent and SetActive return. The count is
  // read before the Step, which frees w.
  EXPECT_EQ(w->wins, 2);
  world.Destroy(obj);
  world.Step(1.0f / 60);
  EXPECT_TRUE(TheEventManager::OnGameWin.empty());
  TheEventManager::PostGameEvent_OnGameWin();  // the destroyed listener is never called
  world.Clear();
}

// Handlers compare as C# delegates do: one virtual operation of one object is one handler,
// whichever class's member names it and through whichever base the object is seen.
namespace {
int g_baseCalls = 0, g_derivedCalls = 0, g_otherCalls = 0;

// Subscribe and Unsubscribe name the operation as a member of Fighter even when the object is an
// Archer. The call is virtual, so the override still runs.
struct Fighter {
  virtual ~Fighter() = default;
  virtual void HandleSupport(SUPPORT) { ++g_baseCalls; }
  virtual void HandleOther(SUPPORT) { ++g_otherCalls; }
  void Subscribe() {
    TheEventManager::OnActivedSupport += SupportEvent(this, &Fighter::HandleSupport);
  }
  void Unsubscribe() {
    TheEventManager::OnActivedSupport -= SupportEvent(this, &Fighter::HandleSupport);
  }
};
struct Archer : Fighter {
  void HandleSupport(SUPPORT) override { ++g_derivedCalls; }
};
// A class whose fighter part does not start at the object's address.
struct Tagged {
  virtual ~Tagged() = default;
  long tag = 7;
};
// Tagged comes first, so in the usual object layout the Archer part lies behind it and its address
// differs from that of the whole object.
struct TaggedArcher : Tagged, Archer {};
}  // namespace

TEST_F(EventBusTest, OneVirtualOperationIsOneHandlerWhicheverClassNamesIt) {
  // Adding and removing are separate steps, so a case can name the operation through one class and
  // take it off through the other.
  struct Case {
    const char* what;
    std::function<void(Archer&)> add, remove;
  };
  auto viaDerived = [](Archer& a) {
    TheEventManager::OnActivedSupport += SupportEvent(&a, &Archer::HandleSupport);
  };
  auto viaDerivedOff = [](Archer& a) {
    TheEventManager::OnActivedSupport -= SupportEvent(&a, &Archer::HandleSupport);
  };
  auto viaBase = [](Archer& a) { a.Subscribe(); };
  auto viaBaseOff = [](Archer& a) { a.Unsubscribe(); };
  // The first two cases mix the classes, and the third uses the base both ways.
  for (const Case& c : {Case{"derived on, base off", viaDerived, viaBaseOff},
                        Case{"base on, derived off", viaBase, viaDerivedOff},
                        Case{"base on, base off", viaBase, viaBaseOff}}) {
    SCOPED_TRACE(c.what);
    for (bool offset : {false, true}) {
      SCOPED_TRACE(offset ? "fighter part at an offset" : "fighter part first");
      TheEventManager::ClearAllForTests();
      // The counters are global and this body runs six times, three cases by two layouts, so each
      // run starts from zero.
      g_baseCalls = g_derivedCalls = 0;
      TaggedArcher tagged;
      Archer plain;
      // The cast moves the reference to the Archer part inside tagged, so the handler is bound to
      // an address that is not the start of the object.
      Archer& a = offset ? static_cast<Archer&>(tagged) : plain;
      c.add(a);
      TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
      EXPECT_EQ(g_derivedCalls, 1) << "the override is what runs";
      EXPECT_EQ(g_baseCalls, 0);
      c.remove(a);
      // An empty list proves the removal matched. The raise after it must leave the count at 1.
      EXPECT_TRUE(TheEventManager::OnActivedSupport.empty());
      TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
      EXPECT_EQ(g_derivedCalls, 1);
    }
  }
}

TEST_F(EventBusTest, OtherOperationsAndOtherObjectsStayDifferentHandlers) {
  Archer a, b;
  a.Subscribe();
  TheEventManager::OnActivedSupport -= SupportEvent(&a, &Fighter::HandleOther);
  TheEventManager::OnActivedSupport -= SupportEvent(&b, &Archer::HandleSupport);
  // Neither removal matched: the first has the right object but another operation, the second the
  // right operation but another object.
  EXPECT_EQ(TheEventManager::OnActivedSupport.size(), 1u);
  // Through a base pointer of the same object it is the same handler again.
  Fighter* seen = &a;
  TheEventManager::OnActivedSupport -= SupportEvent(seen, &Fighter::HandleSupport);
  EXPECT_TRUE(TheEventManager::OnActivedSupport.empty());
}

// A listener that forgets to unsubscribe: the bus must not call it once it is destroyed.
namespace {
int g_forgetfulCalls = 0;
// Has no OnDisable on purpose, so its entries in two lists outlive it unless the bus itself
// notices that the component is gone.
struct Forgetful : engine::Component {
  void OnEnable() override {
    TheEventManager::OnGameWin += GameEvent(this, &Forgetful::HandleGameWin);
    TheEventManager::OnCharacterDie += CharacterEvent(this, &Forgetful::HandleDie);
  }
  void HandleGameWin() { ++g_forgetfulCalls; }
  void HandleDie(CharacterBase*) { ++g_forgetfulCalls; }
};
// A plain record owned by a component, bound with its owner's life.
struct AimRecord {
  void HandleShot() { ++g_forgetfulCalls; }
};
struct AimOwner : engine::Component {
  AimRecord record;
  void OnEnable() override {
    // The record is no component, so its address says nothing about its life. The third argument
    // ties the handler to the owner, which holds the record and is freed together with it.
    TheEventManager::OnPlayerShot += GameEvent(&record, &AimRecord::HandleShot, *this);
  }
};
// Destroys another object from inside a raise.
struct Killer : engine::Component {
  engine::GameObject* victim = nullptr;
  void OnEnable() override {
    TheEventManager::OnGameWin += GameEvent(this, &Killer::HandleGameWin);
  }
  void OnDisable() override {
    TheEventManager::OnGameWin -= GameEvent(this, &Killer::HandleGameWin);
  }
  void HandleGameWin() {
    if (victim) engine::World::Get().Destroy(victim);
    // Forgets the victim, so a later raise does not destroy an object that has been freed by then.
    victim = nullptr;
  }
};
}  // namespace

TEST_F(EventBusTest, AComponentDestroyedWhileSubscribedIsNeverCalledAgain) {
  engine::World& world = engine::World::Get();
  world.Clear();
  g_forgetfulCalls = 0;
  engine::GameObject* obj = world.CreateObject("forgetful");
  obj->AddComponent<Forgetful>();
  engine::GameObject* owner = world.CreateObject("aim");
  owner->AddComponent<AimOwner>();
  TheEventManager::PostGameEvent_OnGameWin();
  TheEventManager::PostGameEvent_OnPLayerShot();
  // One call from the win and one from the shot. The OnCharacterDie entry has not been raised yet.
  EXPECT_EQ(g_forgetfulCalls, 2);

  world.Destroy(obj);
  world.Destroy(owner);
  TheEventManager::PostGameEvent_OnGameWin();  // destroyed, still in memory this frame
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_forgetfulCalls, 2);
  world.Step(1.0f / 60);  // now freed: a call would touch freed memory
  TheEventManager::PostGameEvent_OnGameWin();
  // The second list Forgetful joined must be clear of it as well. Null is fine, since HandleDie
  // ignores its argument.
  TheEventManager::PostEnemy_OnCharacterDie(nullptr);
  TheEventManager::PostGameEvent_OnPLayerShot();
  EXPECT_EQ(g_forgetfulCalls, 2);

  // A fresh listener is called as usual; the lists no longer hold the dead ones.
  engine::GameObject* next = world.CreateObject("next");
  next->AddComponent<Forgetful>();
  TheEventManager::PostGameEvent_OnGameWin();
  EXPECT_EQ(g_forgetfulCalls, 3);
  // Only the entry of next is left, so dead handlers are removed from the list and not merely
  // skipped.
  EXPECT_EQ(TheEventManager::OnGameWin.size(), 1u);
  world.Clear();
}

TEST_F(EventBusTest, AListenerDestroyedDuringARaiseIsNotCalledLaterInIt) {
  engine::World& world = engine::World::Get();
  world.Clear();
  g_forgetfulCalls = 0;
  // The killer subscribes first and is therefore called first. In the other order the victim would
  // be called while still alive and the count would be 1.
  Killer* killer = world.CreateObject("killer")->AddComponent<Killer>();
  engine::GameObject* victim = world.CreateObject("victim");
  victim->AddComponent<Forgetful>();
  killer->victim = victim;
  TheEventManager::PostGameEvent_OnGameWin();
  // Unlike a handler that is merely unsubscribed during a raise, which still gets its call, one
  // whose component is destroyed is skipped at once.
  EXPECT_EQ(g_forgetfulCalls, 0);
  world.Step(1.0f / 60);
  // The victim has been freed by now, and the killer, still subscribed, finds no victim to
  // destroy.
  TheEventManager::PostGameEvent_OnGameWin();
  EXPECT_EQ(g_forgetfulCalls, 0);
  world.Clear();
}
