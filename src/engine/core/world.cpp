#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/time.h"

namespace engine {

World::World() {
  // Room made at the start for the walks of deep trees with many children, for a big object's
  // destruction and for what a busy battle destroys at once or later (a fallen enemy, its
  // ground, its dropped hat), so that fighters coming and going allocate nothing here.
  for (int depth = 0; depth < 16; ++depth) childLists_.emplace_back().reserve(32);
  doomed_.reserve(256);
  removals_.reserve(64);
  removalRoots_.reserve(64);
  delayedDestroys_.reserve(64);
  dueDestroys_.reserve(64);
}

World& World::Get() {
  static World world;
  return world;
}

namespace {
// Templates, scenes and the scene-loaded listeners of one run do not reach the next.
[[maybe_unused]] const bool kResetRegistrations = ProgramState::OnReset([] {
  World::Get().ClearRegistrations();
  World::Get().sceneLoaded.Clear();
});

// A spare list with room for every entry made so far: however many finish in one frame, moving
// them there allocates nothing. Grown only when an entry is made, which allocates anyway.
template <class T>
void RoomForAll(std::vector<T>& spare, size_t made) {
  if (spare.capacity() < made) spare.reserve(std::max(made, 2 * spare.capacity()));
}
}  // namespace

// ---- objects ---------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
  // Held through unique_ptr, so the raw pointers handed out stay good when objects_ grows.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* obj = objects_.back().get();
  bool parentHeld = false;
  if (parent) {
    obj->transform_.parent_ = parent;
    obj->transform_.Changed();
    parent->children_.push_back(&obj->transform_);
    for (Transform* t = parent; t; t = t->parent()) parentHeld |= t->gameObject().held_;
  }
  // During a build only the top of each new tree is held and listed. A child under a held ancestor
  // goes live when that ancestor is released, so listing it as well would release it twice.
  if (holdDepth_ > 0 && !parentHeld) {
    obj->held_ = true;
    heldRoots_.push_back(obj);
  }
  obj->RefreshActive();
  if (parent && parent->gameObject().destroyed()) MarkDestroyed(*obj);  // goes with its parent
  return obj;
}

// A copy of an object's children for a walk that callbacks may change, in a list kept for its
// depth of the walk: switching objects on and off allocates nothing once the lists have room.
struct World::ChildWalk {
  // Nested walks take the next list while outer ones still point at theirs, so childLists_ must
  // keep its elements in place as it grows. Walks have to end in reverse order of their start,
  // which scoping gives.
  ChildWalk(World& w, const std::vector<Transform*>& children) : world(w) {
    if (world.childLists_.size() <= world.childDepth_) world.childLists_.emplace_back();
    list = &world.childLists_[world.childDepth_++];
    list->assign(children.begin(), children.end());
  }
  ~ChildWalk() {
    list->clear();
    --world.childDepth_;
  }
  World& world;
  std::vector<Transform*>* list;
};

// The flag is set before OnEnable so that a callback which switches its own component off gets the
// matching OnDisable, and switching it on again does not nest a second call. A component that has
// not started yet makes the next RunStarts scan the list.
void World::Enable(Component& c) {
  c.enabledCalled_ = true;
  if (!c.started_) startsPending_ = true;
  c.OnEnable();
}

// Works out a component's byte in live_: its step bits while it should get per-frame calls, else
// 0. It has to run after any change to the started, enabled, destroyed or active state. The slot
// check passes over a component that is not in the list at that position.
void World::Relive(Component& c) {
  if (c.slot_ >= behaviours_.size() || behaviours_[c.slot_] != &c) return;
  bool live = c.started_ && c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
  live_[c.slot_] = live ? c.steps_ : 0;
}

void World::OnComponentAdded(Component* c) {
  c->slot_ = behaviours_.size();
  behaviours_.push_back(c);
  live_.push_back(0);
  Relive(*c);
  GameObject& obj = *c->owner_;
  // On an inactive object the component stays asleep; Activate wakes it later.
  if (!obj.activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  // Checked afresh because Awake may have switched the component or its object off, or already
  // enabled it.
  if (c->enabled_ && !c->enabledCalled_ && obj.activeInHierarchy()) Enable(*c);
}

// Wakes and enables an object's components before going down to its children. The loop is by index
// since callbacks may add components; one added that way has been woken by OnComponentAdded
// already, and its flags keep it from being called twice.
void World::Activate(GameObject& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    if (!obj.activeInHierarchy()) return;  // a callback switched it off again
    Component* c = obj.components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && obj.activeInHierarchy()) Enable(*c);
  }
  ChildWalk children(*this, obj.transform_.children_);  // callbacks may re-parent
  for (Transform* child : *children.list)
    if (child->gameObject().activeInHierarchy()) Activate(child->gameObject());
}

// Every child is visited, active or not; enabledCalled_ limits OnDisable to components that had
// their OnEnable. Routines stop here, while delayed calls stay queued and still run on an inactive
// object.
void World::Deactivate(GameObject& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    StopRoutines(c);
  }
  ChildWalk children(*this, obj.transform_.children_);
  for (Transform* child : *children.list) Deactivate(child->gameObject());
}

// Switching on a child of an inactive parent changes only activeSelf_: the state in the hierarchy
// is the same before and after, so no callbacks run until the parent is switched on.
void World::SetActive(GameObject& obj, bool on) {
  if (obj.activeSelf_ == on) return;
  bool was = obj.activeInHierarchy();
  obj.activeSelf_ = on;
  obj.RefreshActive();
  OnHierarchyChanged(obj, was);
}

// The caller passes the active state from before its change, as it can no longer be read here. An
// object moved under a destroyed parent is destroyed along with it.
void World::OnHierarchyChanged(GameObject& obj, bool wasActive) {
  Transform* parent = obj.transform_.parent_;
  bool parentDestroyed = parent && parent->gameObject().destroyed();
  if (parentDestroyed && !obj.destroyed()) MarkDestroyed(obj);
  // Taken off the tree it was destroyed with, it is no longer reached through that tree's
  // root: it goes at the end of the frame by itself.
  if (obj.destroyed() && !parentDestroyed && !obj.removing_) removals_.push_back(&obj);
  bool now = obj.activeInHierarchy();
  if (now == wasActive) return;
  if (now)
    Activate(obj);
  else
    Deactivate(obj);
}

void World::SetComponentEnabled(Component& c, bool on) {
  c.enabled_ = on;
  Relive(c);
  // On an inactive object only the wish is stored; Activate reads enabled_ when the object comes
  // on.
  if (!c.owner_->activeInHierarchy()) return;
  if (on && !c.enabledCalled_) {
    Enable(c);
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed()) return;
  if (delay > 0.0f) {
    // The delay counts game time, so it stands still at a time scale of 0. The Ref lets Step drop
    // the entry if the object goes earlier by another way.
    delayedDestroys_.push_back({Ref<GameObject>(obj), Time::time() + delay});
    return;
  }
  // Gone for everyone from here on, its own disable and destruction callbacks included: a
  // pool asked from one of them must not hand it out again.
  bool wasActive = obj->activeInHierarchy();
  MarkDestroyed(*obj);
  if (wasActive) Deactivate(*obj);
  removals_.push_back(obj);
}

// The whole tree is flagged before the single refresh from its top, so the refresh finds every
// object in its final state.
void World::MarkDestroyed(GameObject& obj) {
  SetDestroyed(obj);
  obj.RefreshActive();
}

void World::SetDestroyed(GameObject& obj) {
  obj.destroyed_ = true;
  for (Transform* child : obj.transform_.children_) SetDestroyed(child->gameObject());
}

void World::CollectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
  // The flag lets each object into the list once, even when a root and one of its descendants were
  // both queued for removal. Parents come before their children.
  if (obj.removing_) return;
  obj.removing_ = true;
  out.push_back(&obj);
  for (Transform* child : obj.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void World::RemoveDestroyed() {
  // The lists keep their room from one frame to the next: a death allocates nothing here.
  std::vector<GameObject*>& roots = removalRoots_;
  std::vector<GameObject*>& doomed = doomed_;
  while (!removals_.empty()) {
    roots.swap(removals_);  // callbacks below may destroy more: they wait for the next round
    removals_.clear();
    doomed.clear();
    for (GameObject* r : roots) CollectSubtree(*r, doomed);
    roots.clear();
    size_t done = 0;
    do {
      for (; done < doomed.size(); ++done) {
        GameObject* o = doomed[done];
        for (size_t i = 0; i < o->components_.size(); ++i) {
          Component* c = o->components_[i].get();
          if (c->enabledCalled_) {  // a child switched on after its parent was destroyed
            c->enabledCalled_ = false;
            c->OnDisable();
          }
          if (c->awoken_ && !c->destroyed_) c->OnDestroy();
          c->destroyed_ = true;
          Relive(*c);
          StopRoutines(c);
          CancelInvokes(c);
        }
      }
      // Children that these callbacks made or moved under a doomed object go with it.
      for (size_t k = 0, n = doomed.size(); k < n; ++k)
        for (Transform* child : doomed[k]->transform_.children_)
          CollectSubtree(child->gameObject(), doomed);
    } while (done < doomed.size());
    // Detach the doomed trees from parents that stay.
    for (GameObject* o : doomed) {
      Transform* p = o->transform_.parent_;
      if (p && !p->gameObject().removing_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
        o->transform_.parent_ = nullptr;
        o->transform_.Changed();
      }
      o->token_.reset();
    }
    PurgeRoutines();
    std::erase_if(heldRoots_, [](GameObject* o) { return o->removing_; });
    std::erase_if(behaviours_, [](Component* c) { return c->destroyed_; });
    live_.resize(behaviours_.size());
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      behaviours_[i]->slot_ = i;
      Relive(*behaviours_[i]);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removing_; });
    doomed.clear();
  }
}

GameObject* World::Find(std::string_view name) const {
  // Objects stay in creation order, so among equal names the oldest active one is found.
  for (auto& o : objects_)
    if (o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name && !o->destroyed()) return o.get();
  return nullptr;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  // The mark goes on the root because a scene change looks at roots only; the whole tree survives
  // with it.
  if (obj) obj->transform().root()->gameObject().persistent_ = true;
}

// ---- templates and scenes --------------------------------------------------

void World::RegisterTemplate(std::string path, std::function<void(GameObject& root)> build) {
  // The path is copied into the template first, since the next line moves it into the key.
  // Registering a path again replaces the earlier template.
  Template t{path, std::move(build)};
  templates_.insert_or_assign(std::move(path), std::move(t));
}

const Template* World::LoadTemplate(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : &it->second;
}

void World::Release(GameObject& root) {
  root.held_ = false;
  root.RefreshActive();
  if (root.activeInHierarchy()) Activate(root);
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
  // The name is the part after the last slash: "ui/Panel" gives "Panel". Without a slash rfind
  // returns npos, and adding 1 wraps to 0, which keeps the whole path.
  std::string name = t.path.substr(t.path.rfind('/') + 1);
  // Marks where this build's entries begin, so that a nested Instantiate releases only its own.
  // With two entries held outside and one added here, just index 2 is released and the list goes
  // back to two.
  size_t firstHeld = heldRoots_.size();
  ++holdDepth_;
  GameObject* root = CreateObject(std::move(name), parent);
  if (t.build) t.build(*root);
  --holdDepth_;
  // Everything this build held goes live now, the template's root first.
  std::vector<GameObject*> held(heldRoots_.begin() + static_cast<long>(firstHeld),
                                heldRoots_.end());
  // The entries are copied out and cut off before the releases, because creation callbacks may
  // instantiate templates themselves and use the same list.
  heldRoots_.resize(firstHeld);
  for (GameObject* o : held) Release(*o);
  return root;
}

GameObject* World::Instantiate(const Template& t, Vec2 position, float rotation,
                               Transform* parent) {
  // Place the root before it goes live, so creation callbacks see where it stands.
  auto placed = Template{t.path, [&](GameObject& root) {
                           root.transform().position(position);
                           root.transform().rotation(rotation);
                           if (t.build) t.build(root);
                         }};
  // The builder refers to this call's arguments by reference; Instantiate runs it before
  // returning, while they still exist.
  return Instantiate(placed, parent);
}

void World::RegisterScene(std::string name, std::function<void()> build) {
  scenes_.insert_or_assign(std::move(name), std::move(build));
}

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error(Str("Scene '", name, "' is not registered"));
    return false;
  }
  // Only noted here and carried out at the end of Step. A second request before then replaces the
  // first.
  pendingScene_ = std::string(name);
  scenePending_ = true;
  return true;
}

bool World::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error(Str("Scene '", name, "' is not registered"));
    return false;
  }
  DoSceneLoad(std::string(name));
  return true;
}

void World::DoSceneLoad(const std::string& name) {
  // Cleared first, so that a request made by a callback during this load stays pending. An
  // immediate load also drops a request that was still waiting.
  scenePending_ = false;
  // A copy, since a system may add or remove systems while it is told.
  auto systems = systems_;
  for (System* s : systems) s->BeforeSceneChange();
  std::vector<GameObject*> roots;
  // Gathered before any Destroy, whose disable callbacks may create objects and so change
  // objects_.
  for (auto& o : objects_)
    if (!o->transform_.parent_ && !o->persistent_) roots.push_back(o.get());
  for (GameObject* r : roots) Destroy(r);
  // The old scene's OnDestroy callbacks finish here, before the active scene's name changes and
  // the new build begins.
  RemoveDestroyed();
  activeScene_ = name;
  auto it = scenes_.find(name);
  size_t firstHeld = heldRoots_.size();
  // Held like a template build, so that Awake callbacks can find every object the scene builds,
  // whatever the order of creation.
  ++holdDepth_;
  if (it != scenes_.end() && it->second) it->second();
  --holdDepth_;
  std::vector<GameObject*> held(heldRoots_.begin() + static_cast<long>(firstHeld),
                                heldRoots_.end());
  heldRoots_.resize(firstHeld);
  for (GameObject* o : held) Release(*o);
  // Listeners hear of the scene after its Awake and OnEnable callbacks but before any Start, which
  // waits for RunStarts.
  sceneLoaded.Emit(name);
}

// ---- messages --------------------------------------------------------------

bool World::SendMessage(std::string_view object, std::string_view method, const std::string& arg) {
  // The first active object of that name with a handler takes the message, and all its enabled
  // components with one receive it. Namesakes without a handler are passed over. The loop is by
  // index because handlers may create objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->name_ != object || !o->activeInHierarchy()) continue;
    bool handled = false;
    // A handler may destroy its own object; the Ref then reads as empty and the inner loop ends.
    Ref<GameObject> alive(o);
    for (size_t k = 0; alive && k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (!c->enabled_) continue;
      if (auto* h = c->MessageHandler(method)) {
        auto handler = *h;  // the handler may re-register itself
        handler(arg);
        handled = true;
      }
    }
    if (handled) return true;
  }
  Log::Debug(Str("Message ", method, " to '", object, "' found no receiver"));
  return false;
}

void World::PostMessage(std::string object, std::string method, std::string arg) {
  messages_.push_back({std::move(object), std::move(method), std::move(arg)});
}

// ---- routines and delayed calls ----------------------------------------------

int World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner->owner_->activeInHierarchy()) {
    Log::Warning(Str("Routine not started: '", owner->owner_->name(), "' is inactive"));
    return 0;
  }
  RoutineRunner runner(routine.release());
  if (!runner.Begin()) return 0;
  if (!owner->owner_->activeInHierarchy()) return 0;  // it switched its own object off
  std::unique_ptr<RoutineEntry> entry;
  if (!spareRoutines_.empty()) {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *entry = RoutineEntry{++nextRoutineId_, owner, owner->owner_->lifeToken(), std::move(runner)};
  } else {
    entry = std::make_unique<RoutineEntry>(
        RoutineEntry{++nextRoutineId_, owner, owner->owner_->lifeToken(), std::move(runner)});
    RoomForAll(spareRoutines_, routines_.size() + 1);
  }
  routines_.push_back(std::move(entry));
  return nextRoutineId_;
}

void World::StopRoutine(int id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
}

void World::StopRoutines(Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
}

namespace {
// Moves the finished entries to the spare list, emptied of what they held (it goes now, as it
// went with the entry before), and closes the gaps in order.
template <class T, class Finished, class Empty>
void KeepFinished(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spare,
                  Finished finished, Empty empty) {
  // The index where the next surviving entry goes. With A, B, C and B finished, B joins the
  // spares, C moves to index 1 and the list is cut to two.
  size_t kept = 0;
  for (size_t i = 0; i < live.size(); ++i) {
    std::unique_ptr<T>& e = live[i];
    if (finished(*e)) {
      empty(*e);
      e->token.reset();
      spare.push_back(std::move(e));
    } else {
      if (kept != i) live[kept] = std::move(e);
      ++kept;
    }
  }
  live.resize(kept);
}
}  // namespace

void World::PurgeRoutines() {
  KeepFinished(
      routines_, spareRoutines_,
      [](const RoutineEntry& r) { return r.stopped || r.token.expired() || r.runner.done(); },
      [](RoutineEntry& r) { r.runner.Destroy(); });
}

void World::TickRoutines() {
  double game = Time::time(), real = Time::unscaledTime();
  long frame = Time::frameCount();
  // Routines started during the loop wait for the next frame; StartRoutine has already run them to
  // their first wait.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* r = routines_[i].get();
    if (r->stopped || r->token.expired()) continue;
    if (!r->runner.Tick(game, real, frame)) r->stopped = true;
  }
  PurgeRoutines();
}

void World::AddInvoke(Component* owner, std::string_view name, std::function<void()> call,
                      float delay, float rate) {
  if (owner->owner_->destroyed()) return;
  std::unique_ptr<Invocation> inv;
  if (!spareInvokes_.empty()) {
    inv = std::move(spareInvokes_.back());
    spareInvokes_.pop_back();
  } else {
    inv = std::make_unique<Invocation>();
    inv->name.reserve(kInvokeNameRoom);
    RoomForAll(spareInvokes_, invokes_.size() + 1);
  }
  inv->owner = owner;
  inv->token = owner->owner_->lifeToken();
  inv->name.assign(name);  // into the room an earlier call's name left
  inv->call = std::move(call);
  inv->due = Time::time() + std::max(0.0f, delay);
  inv->rate = rate;
  inv->cancelled = false;
  invokes_.push_back(std::move(inv));
}

void World::CancelInvoke(Component* owner, std::string_view name) {
  // Marked rather than erased, so a running call can cancel itself or others without shifting the
  // list under TickInvokes.
  for (auto& i : invokes_)
    if (i->owner == owner && i->name == name) i->cancelled = true;
}

void World::CancelInvokes(Component* owner) {
  for (auto& i : invokes_)
    if (i->owner == owner) i->cancelled = true;
}

bool World::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& i : invokes_)
    if (i->owner == owner && i->name == name && !i->cancelled) return true;
  return false;
}

bool World::IsInvoking(const Component* owner) const {
  for (auto& i : invokes_)
    if (i->owner == owner && !i->cancelled) return true;
  return false;
}

void World::TickInvokes() {
  // Leeway for rounding in the summed frame times, which could otherwise make a call one frame
  // late.
  constexpr double kEpsilon = 1e-6;
  double now = Time::time();
  size_t n = invokes_.size();
  for (size_t k = 0; k < n; ++k) {
    Invocation* inv = invokes_[k].get();
    // The order matters: the owner pointer is followed only once the token shows that its object
    // still exists.
    if (inv->cancelled || inv->token.expired() || inv->owner->owner_->destroyed_) {
      inv->cancelled = true;
      continue;
    }
    if (inv->due > now + kEpsilon) continue;
    // Settled before the call, so that IsInvoking asked from within a single call no longer counts
    // it. A repeat moves on from its due time, not from now: due at 1.0 with rate 0.5 and run at
    // 1.02, it is next due at 1.5. It runs at most once a frame and catches up over later ones.
    if (inv->rate < 0.0f)
      inv->cancelled = true;
    else
      inv->due += std::max(inv->rate, 1e-4f);
    // Entries are only erased after the loop, so the call may cancel or add calls safely.
    if (inv->call) inv->call();
  }
  KeepFinished(
      invokes_, spareInvokes_, [](const Invocation& i) { return i.cancelled; },
      [](Invocation& i) { i.call = nullptr; });
}

// ---- the frame ---------------------------------------------------------------

void World::AddSystem(System* s) {
  // Systems are kept once each, in the order they were added, which is also the order they run in.
  // The world does not own them.
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::RemoveSystem(System* s) { std::erase(systems_, s); }

template <class F>
void World::ForEachLiveComponent(uint8_t step, F&& f) {
  // Components added during the loop wait for the next one; a step may switch others on or
  // off, and the flags say so at once.
  size_t n = behaviours_.size();
#ifdef NDEBUG
  // Copies the step into all eight bytes: a step of 2 gives 0x0202020202020202, so one AND tests
  // eight components.
  const uint64_t inEach = 0x0101010101010101ull * step;
#endif
  for (size_t i = 0; i < n && i < behaviours_.size();) {
#ifdef NDEBUG
    uint64_t eight;  // a run of eight without the step is passed at once
    // The last few are tested one by one: with n at 20 and i at 16 a run of eight would reach past
    // the end. memcpy reads the bytes without needing them aligned.
    if (i + 8 <= std::min(n, live_.size()) &&
        (std::memcpy(&eight, &live_[i], 8), (eight & inEach) == 0)) {
      i += 8;
      continue;
    }
#else
    Component* each = behaviours_[i];
    assert(bool(live_[i] & step) ==
               (each->started_ && each->isActiveAndEnabled() && (each->steps_ & step)) &&
           "a component's per-frame flag was not refreshed");
#endif
    if (live_[i] & step) f(behaviours_[i]);
    ++i;
  }
}

void World::RunStarts() {
  if (!startsPending_) return;
  // Cleared before the loop, so that a component enabled by one of these Start calls raises it
  // again for the next run. Components left out for being inactive raise it when Enable runs.
  startsPending_ = false;
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c->started_ && c->isActiveAndEnabled()) {
      // Set before Start so that it runs once, even if the callback switches the component off and
      // on.
      c->started_ = true;
      Relive(*c);
      c->Start();
    }
  }
}

void World::Step(float realDelta) {
  // A slow frame counts only the game time physics can step in it, so that arrows, delayed
  // destroys and every timer stay in step: the game slows down instead of spiralling.
  Time::Advance(realDelta, static_cast<float>(maxFixedSteps_) * Time::fixedDeltaTime());
  // Systems by index: no copy (and no allocation) per frame.
  auto eachSystem = [this](auto&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(systems_[i]);
  };
  eachSystem([](System* s) { s->BeginFrame(); });

  // Messages posted by the handlers go into the other list and wait for the next frame.
  deliver_.swap(messages_);
  for (auto& m : deliver_) SendMessage(m.object, m.method, m.arg);
  deliver_.clear();

  if (!delayedDestroys_.empty()) {
    double now = Time::time();
    // Destroy's callbacks may schedule more; both lists keep their room from frame to frame.
    dueDestroys_.swap(delayedDestroys_);
    for (auto& d : dueDestroys_) {
      if (d.due <= now + 1e-6)
        Destroy(d.obj.get());
      else if (d.obj)
        delayedDestroys_.push_back(std::move(d));
    }
    dueDestroys_.clear();
  }

  // Comes before physics, so that a component has started when its first FixedUpdate arrives.
  RunStarts();

  // Physics runs at a fixed step of game time.
  fixedAccumulator_ += Time::deltaTime();
  float fixed = Time::fixedDeltaTime();
  int steps = 0;
  // Counted ahead because BeginSteps needs the number. At 1/60 s a step, 0.04 s gives two steps if
  // the limit allows, and the 0.0067 s left carries over. The small allowance keeps rounding from
  // losing a step.
  for (double left = fixedAccumulator_; left + 1e-7 >= fixed && steps < maxFixedSteps_;
       left -= fixed)
    ++steps;
  eachSystem([steps](System* s) { s->BeginSteps(steps); });
  for (int i = 0; i < steps; ++i) {
    ForEachLiveComponent(Component::kFixedStep, [](Component* c) { c->FixedUpdate(); });
    eachSystem([fixed](System* s) { s->FixedStep(fixed); });
    fixedAccumulator_ -= fixed;
  }
  // With the limit reached and more than a step still owed, the backlog is dropped so it does not
  // burden later frames.
  if (steps == maxFixedSteps_ && fixedAccumulator_ > fixed) fixedAccumulator_ = 0.0;

  // Objects switched on by contact callbacks start before their first Update, this frame.
  RunStarts();
  ForEachLiveComponent(Component::kStep, [](Component* c) { c->Update(); });
  // Routines and delayed calls see what Update left behind, and LateUpdate sees what they did.
  TickRoutines();
  TickInvokes();
  ForEachLiveComponent(Component::kLateStep, [](Component* c) { c->LateUpdate(); });
  eachSystem([](System* s) { s->LateFrame(); });
  eachSystem([](System* s) { s->Render(); });

  // Objects destroyed earlier in the frame are freed here, after drawing, once the loops over
  // components and systems have ended. The scene load comes last for the same reason.
  RemoveDestroyed();
  if (scenePending_) DoSceneLoad(pendingScene_);
}

// Unlike a scene change this takes persistent objects too, and winds the clock back. Systems,
// templates, scenes and sceneLoaded listeners stay.
void World::Clear() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform_.parent_) roots.push_back(o.get());
  for (GameObject* r : roots) Destroy(r);
  RemoveDestroyed();
  for (auto& r : routines_) r->stopped = true;
  PurgeRoutines();
  // The queues are emptied after the objects are gone, so that whatever their last callbacks
  // scheduled or posted is dropped as well.
  invokes_.clear();
  messages_.clear();
  delayedDestroys_.clear();
  heldRoots_.clear();
  holdDepth_ = 0;
  scenePending_ = false;
  pendingScene_.clear();
  activeScene_.clear();
  quit_ = false;
  startsPending_ = false;
  fixedAccumulator_ = 0.0;
  Time::Reset();
}

void World::ClearRegistrations() {
  templates_.clear();
  scenes_.clear();
}

}  // namespace engine
