#pragma once
// The one world: every live scene object, the frame loop, scenes, templates and messages.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

// A platform layer that plugs into the frame (input, physics, animation, drawing, sound).
class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}         // before messages and callbacks: poll input
  virtual void BeginSteps(int) {}      // before the frame's fixed steps: how many will run
  virtual void FixedStep(float) {}     // once per fixed step, after FixedUpdate callbacks
  virtual void LateFrame() {}          // after LateUpdate
  virtual void Render() {}             // last, draws the frame
  virtual void BeforeSceneChange() {}  // the old scene's objects are about to go
};

// A stored template: builds an object tree under the root it is given.
struct Template {
  std::string path;
  std::function<void(GameObject& root)> build;
};

class World {
 public:
  static World& Get();

  // Objects. A new object is active; one made while a template or scene is being built goes
  // live (creation, enable) when the whole tree is there.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* obj, float delay = 0.0f);
  GameObject* Find(std::string_view name) const;  // among active objects
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    FindObjectsOfType(out);
    return out;
  }
  // The same into a list the caller keeps, so that a search made often allocates nothing.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    out.clear();
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  void DontDestroyOnLoad(GameObject* obj);
  size_t objectCount() const { return objects_.size(); }

  // Templates by resource path.
  void RegisterTemplate(std::string path, std::function<void(GameObject& root)> build);
  const Template* LoadTemplate(std::string_view path) const;  // none when unknown
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Vec2 position, float rotation,
                          Transform* parent = nullptr);

  // Scenes by name. LoadScene takes effect at the end of the frame: every object not marked
  // to survive goes, the new scene is built, then sceneLoaded is sent.
  void RegisterScene(std::string name, std::function<void()> build);
  bool HasScene(std::string_view name) const;
  bool LoadScene(std::string_view name);
  // Loads a scene now (start-up, tests). Must not be called from inside a callback.
  bool LoadSceneNow(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }
  Signal<const std::string&> sceneLoaded;

  // Text messages to a named object's registered handlers. Send is immediate and answers
  // whether a handler took it; Post queues it for the start of the next frame.
  bool SendMessage(std::string_view object, std::string_view method, const std::string& arg);
  void PostMessage(std::string object, std::string method, std::string arg);

  // Platform layers.
  void AddSystem(System* s);
  void RemoveSystem(System* s);

  // One frame of the loop with the given real frame time.
  void Step(float realDelta);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }

  // Destroys every object (persistent ones too), ends every routine and call, resets the
  // clock. Registered scenes and templates stay.
  void Clear();
  void ClearRegistrations();

 private:
  // The objects' and components' own operations reach the world through these.
  friend class Component;
  friend class GameObject;
  friend class Transform;
  int StartRoutine(Component* owner, Routine routine);
  void StopRoutine(int id);
  void StopRoutines(Component* owner);
  void AddInvoke(Component* owner, std::string_view name, std::function<void()> call, float delay,
                 float rate);
  void CancelInvoke(Component* owner, std::string_view name);
  void CancelInvokes(Component* owner);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  bool IsInvoking(const Component* owner) const;
  // Used by GameObject.
  void OnComponentAdded(Component* c);
  void SetActive(GameObject& obj, bool on);
  void OnHierarchyChanged(GameObject& obj, bool wasActive);
  void SetComponentEnabled(Component& c, bool on);
  // The component's per-frame steps go on or off: started, enabled, on an active object, its
  // own.
  void Relive(Component& c);

  World();
  struct RoutineEntry {
    int id;
    Component* owner;
    std::weak_ptr<LifeToken> token;
    RoutineRunner runner;
    bool stopped = false;
  };
  // Room for a delayed call's name in every entry, so that a longer name given to a reused
  // entry fits without allocating (the game's names are shorter).
  static constexpr size_t kInvokeNameRoom = 32;
  struct Invocation {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    std::string name;
    std::function<void()> call;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };
  struct PendingDestroy {
    Ref<GameObject> obj;
    double due;
  };
  struct Message {
    std::string object, method, arg;
  };

  void Enable(Component& c);
  void Activate(GameObject& obj);
  void Deactivate(GameObject& obj);
  void Release(GameObject& root);
  void MarkDestroyed(GameObject& obj);
  void SetDestroyed(GameObject& obj);
  void RemoveDestroyed();
  void DoSceneLoad(const std::string& name);
  void RunStarts();
  void TickRoutines();
  void TickInvokes();
  void PurgeRoutines();
  void CollectSubtree(GameObject& obj, std::vector<GameObject*>& out);
  template <class F>
  void ForEachLiveComponent(uint8_t step, F&& f);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;  // every component, in order of creation
  // For each of them: the per-frame steps it takes (none unless started, enabled and on an
  // active object; only its own), kept as those change. The frame's loops read these instead
  // of every component and its object, most of them parked in pools or without steps.
  std::vector<uint8_t> live_;
  std::vector<GameObject*> removals_;
  std::vector<GameObject*> removalRoots_, doomed_;  // RemoveDestroyed's working lists
  std::vector<PendingDestroy> delayedDestroys_, dueDestroys_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;  // stable while routines run
  std::vector<std::unique_ptr<Invocation>> invokes_;
  // Finished entries kept for the next ones, so a steady battle allocates nothing for them.
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  std::vector<std::unique_ptr<Invocation>> spareInvokes_;
  // The children of the objects being switched on or off, one list per depth of the walk.
  struct ChildWalk;
  std::deque<std::vector<Transform*>> childLists_;
  size_t childDepth_ = 0;
  std::vector<Message> messages_, deliver_;
  std::vector<System*> systems_;
  std::map<std::string, Template, std::less<>> templates_;
  std::map<std::string, std::function<void()>, std::less<>> scenes_;
  std::vector<GameObject*> heldRoots_;
  int holdDepth_ = 0;
  std::string activeScene_;
  std::string pendingScene_;
  bool scenePending_ = false;
  bool startsPending_ = false;  // a component was enabled that has not started yet
  bool quit_ = false;
  int nextRoutineId_ = 0;
  double fixedAccumulator_ = 0.0;
  int maxFixedSteps_ = 4;
};

// Short forms for game code.
inline GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
  return World::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject* obj, float delay = 0.0f) { World::Get().Destroy(obj, delay); }
inline GameObject* Find(std::string_view name) { return World::Get().Find(name); }
inline const Template* LoadTemplate(std::string_view path) {
  return World::Get().LoadTemplate(path);
}
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
  return World::Get().Instantiate(t, parent);
}

}  // namespace engine
