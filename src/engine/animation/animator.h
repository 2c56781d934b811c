#pragma once
// Procedural animation: clips of keyframed rotation, position and scale of named child
// transforms, and an animator that picks clips from trigger, bool and float parameters.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

enum class AnimProperty { Rotation, Position, Scale };
enum class Interpolation { Linear, Smooth, Step };

// A rotation key keeps its angle (degrees) in value.x.
struct Keyframe {
  float time = 0.0f;
  Vec2 value{};
};

struct AnimationChannel {
  std::string path;  // child below the animator's object, "a/b"; "" is the object itself
  AnimProperty property = AnimProperty::Rotation;
  Interpolation interpolation = Interpolation::Smooth;
  std::vector<Keyframe> keys;  // in time order

  // The value at time t; before the first key and after the last the end keys hold.
  Vec2 Sample(float t) const;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<AnimationChannel>& channels() const { return channels_; }
  struct Event {
    float time;
    std::string name;
  };
  const std::vector<Event>& events() const { return events_; }

  // Keys are (time, value); they are sorted by time here.
  AnimationClip& Rotation(std::string path, std::vector<std::pair<float, float>> keys,
                          Interpolation how = Interpolation::Smooth);
  AnimationClip& Position(std::string path, std::vector<Keyframe> keys,
                          Interpolation how = Interpolation::Smooth);
  AnimationClip& Scale(std::string path, std::vector<Keyframe> keys,
                       Interpolation how = Interpolation::Smooth);
  // A named moment of the clip (a foot down, the string let go), reported as it passes.
  AnimationClip& AddEvent(float time, std::string name);

 private:
  AnimationClip& AddChannel(std::string path, AnimProperty p, std::vector<Keyframe> keys,
                            Interpolation how);
  std::string name_;
  float length_;
  bool loop_;
  std::vector<AnimationChannel> channels_;
  std::vector<Event> events_;  // in time order
};

// Which clip plays when. A trigger starts its clip from the beginning (a one-shot returns to the
// looping selection when it ends); the looping selection is the first bool or float condition
// that holds, else the idle clip.
class AnimatorController {
 public:
  AnimatorController& Add(AnimationClip clip);  // replaces a clip of the same name
  AnimatorController& Idle(std::string clip);
  AnimatorController& OnTrigger(std::string trigger, std::string clip);
  AnimatorController& WhileBool(std::string param, std::string clip);
  AnimatorController& WhileFloatAbove(std::string param, float threshold, std::string clip);
  // Seconds over which one clip's pose blends into the next.
  AnimatorController& crossFade(float seconds);

  const AnimationClip* Find(std::string_view clip) const;  // none when unknown
  const std::vector<AnimationClip>& clips() const { return clips_; }
  float crossFade() const { return fade_; }

 private:
  friend class Animator;
  struct TriggerRule {
    std::string trigger, clip;
  };
  struct LoopRule {
    std::string param, clip;
    bool isBool;
    float threshold;
  };
  std::vector<AnimationClip> clips_;
  std::string idle_;
  std::vector<TriggerRule> triggers_;
  std::vector<LoopRule> loops_;
  float fade_ = 0.08f;
};

// Normal animators count game time and stand still while the battle is frozen (time scale
// 0); unscaled ones count real time, for popups that animate over a frozen battle.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  void controller(std::shared_ptr<const AnimatorController> c);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters. A trigger stays set until a rule uses it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when never set
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when never set

  // Playback speed: 1 normal, 0 holds the pose (a frozen fighter).
  float speed() const { return speed_; }
  void speed(float s) { speed_ = s < 0.0f ? 0.0f : s; }

  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void updateMode(AnimatorUpdateMode m) { updateMode_ = m; }

  // Starts the named clip now, as a trigger would.
  void Play(std::string_view clip);
  const std::string& currentClip() const;  // "" before anything plays
  bool IsPlaying(std::string_view clip) const { return !clip.empty() && currentClip() == clip; }
  float clipTime() const { return time_; }  // seconds into the current clip
  float normalizedTime() const;             // clip time over clip length; loops count past 1

  // Called with the clip's event name each time the playing clip passes one of its events.
  void onEvent(std::function<void(const std::string& name)> cb) { onEvent_ = std::move(cb); }

  // Advances by a step of its own time; LateUpdate calls it with the frame time of its mode.
  void Advance(float dt);
  // Finds the animated children again and takes their present pose as the rest pose.
  void Rebind();

  void Start() override;
  void LateUpdate() override;

 private:
  struct Binding {
    std::string_view path;  // the channel's own, in the controller held here
    AnimProperty property;
    Ref<GameObject> target;
    Vec2 rest{};
    Vec2 from{};  // pose when the current clip began, for the cross-fade
    Vec2 last{};
  };
  void Begin(const AnimationClip* clip);
  void Apply();
  const AnimationClip* SelectedLoop() const;
  Vec2 Read(const Binding& b) const;
  void Write(Binding& b, Vec2 v);
  void FireEvents(float from, float to);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::vector<Binding> bindings_;
  std::vector<int> bindingChannel_;  // per binding, its channel in the current clip (-1 none)
  const AnimationClip* current_ = nullptr;
  const AnimationClip* selected_ = nullptr;  // the looping selection last acted on
  float time_ = 0.0f;
  float fadeTime_ = 0.0f;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool bound_ = false;
  bool playing_ = false;    // a clip (or the rest pose) has been chosen
  bool justBegan_ = false;  // events at the clip's very start are still due
  std::function<void(const std::string&)> onEvent_;
};

}  // namespace engine
