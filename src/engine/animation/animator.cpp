#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Before the first key and after the last the value is held. With keys 0 at time 0 and 10 at time
// 2, t 0.5 gives u 0.25: Linear returns 2.5, Smooth about 1.56 and Step 0.
Vec2 AnimationChannel::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // t now lies strictly between the first and last times, so next is neither begin nor end. Of
  // several keys at one time the last becomes a, which allows a sudden jump. The keys must be
  // sorted, as AddChannel leaves them.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  switch (interpolation) {
    case Interpolation::Step:
      return a.value;
    case Interpolation::Smooth:
      u = u * u * (3.0f - 2.0f * u);
      break;
    case Interpolation::Linear:
      break;
  }
  return Vec2::Lerp(a.value, b.value, u);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), loop_(loop) {}

AnimationClip& AnimationClip::AddChannel(std::string path, AnimProperty p,
                                         std::vector<Keyframe> keys, Interpolation how) {
  // Stable, so keys with equal times keep the order given, which decides the value after a jump.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  channels_.push_back({std::move(path), p, how, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::Rotation(std::string path, std::vector<std::pair<float, float>> keys,
                                       Interpolation how) {
  std::vector<Keyframe> k;
  k.reserve(keys.size());
  // The angle travels in x and y is unused; Write reads only x for a rotation.
  for (auto [t, deg] : keys) k.push_back({t, {deg, 0.0f}});
  return AddChannel(std::move(path), AnimProperty::Rotation, std::move(k), how);
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe> keys,
                                       Interpolation how) {
  return AddChannel(std::move(path), AnimProperty::Position, std::move(keys), how);
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe> keys,
                                    Interpolation how) {
  return AddChannel(std::move(path), AnimProperty::Scale, std::move(keys), how);
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
  // Kept sorted by time, and an event goes behind those already at its time. A negative time is
  // stored as 0.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, Event{std::max(time, 0.0f), std::move(name)});
  return *this;
}

AnimatorController& AnimatorController::Add(AnimationClip clip) {
  // A clip with a known name replaces the old one in its place, so names stay unique and rules
  // that refer to it pick up the new clip.
  for (auto& c : clips_)
    if (c.name() == clip.name()) {
      c = std::move(clip);
      return *this;
    }
  clips_.push_back(std::move(clip));
  return *this;
}

AnimatorController& AnimatorController::Idle(std::string clip) {
  idle_ = std::move(clip);
  return *this;
}

AnimatorController& AnimatorController::OnTrigger(std::string trigger, std::string clip) {
  // Order counts: when several triggers are set, Advance serves the rule added first.
  triggers_.push_back({std::move(trigger), std::move(clip)});
  return *this;
}

AnimatorController& AnimatorController::WhileBool(std::string param, std::string clip) {
  // Bool and float rules share one list, and the first that holds wins, so add the more important
  // ones first.
  loops_.push_back({std::move(param), std::move(clip), true, 0.0f});
  return *this;
}

AnimatorController& AnimatorController::WhileFloatAbove(std::string param, float threshold,
                                                        std::string clip) {
  loops_.push_back({std::move(param), std::move(clip), false, threshold});
  return *this;
}

AnimatorController& AnimatorController::crossFade(float seconds) {
  fade_ = std::max(seconds, 0.0f);
  return *this;
}

const AnimationClip* AnimatorController::Find(std::string_view clip) const {
  for (auto& c : clips_)
    if (c.name() == clip) return &c;
  return nullptr;
}

void Animator::controller(std::shared_ptr<const AnimatorController> c) {
  // Put the old clips' children back as they were before the new ones take over.
  for (auto& b : bindings_) Write(b, b.rest);
  bindings_.clear();
  controller_ = std::move(c);
  // Room for every binding and a place for every parameter the rules read, made with the
  // animator: its first bind (when its object first starts, an enemy coming onto the field)
  // and its parameters' first settings allocate nothing.
  if (controller_) {
    size_t channels = 0;
    for (const AnimationClip& clip : controller_->clips()) channels += clip.channels().size();
    bindings_.reserve(channels);
    bindingChannel_.reserve(channels);
    for (const auto& rule : controller_->triggers_) triggers_.try_emplace(rule.trigger, false);
    for (const auto& rule : controller_->loops_)
      if (rule.isBool)
        bools_.try_emplace(rule.param, false);
      else
        floats_.try_emplace(rule.param, 0.0f);
  }
  current_ = selected_ = nullptr;
  playing_ = false;
  bound_ = false;
  time_ = fadeTime_ = 0.0f;
}

// The trigger stays set until a rule uses it up or ResetTrigger clears it, even if no rule knows
// it yet.
void Animator::SetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end())
    triggers_.emplace(std::string(name), true);
  else
    it->second = true;
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) it->second = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  // A value not yet set reads as 0, so a rule with a threshold below zero holds from the start.
  return it == floats_.end() ? 0.0f : it->second;
}

// Starts the clip from the beginning even if it is already running. An unknown name leaves the
// present clip alone.
void Animator::Play(std::string_view clip) {
  if (!controller_) return;
  const AnimationClip* c = controller_->Find(clip);
  if (!c) {
    Log::Debug(Str("Animator on ", gameObject().name(), ": no clip ", clip));
    return;
  }
  if (!bound_) Rebind();
  Begin(c);
}

const std::string& Animator::currentClip() const {
  static const std::string none;
  return current_ ? current_->name() : none;
}

float Animator::normalizedTime() const {
  if (!current_ || current_->length() <= 0.0f) return 0.0f;
  // Time is not wrapped for loops, so 2.5 means halfway through the third cycle.
  return time_ / current_->length();
}

void Animator::Rebind() {
  // Back to rest before anything is read again; otherwise a pose from the middle of a clip would
  // be taken for the new rest pose.
  for (auto& b : bindings_) Write(b, b.rest);
  bindings_.clear();
  bound_ = true;
  if (!controller_) return;
  for (const AnimationClip& clip : controller_->clips()) {
    for (const AnimationChannel& ch : clip.channels()) {
      // Clips that move the same property of the same child share one binding, so there is a
      // single rest value to return to.
      bool known = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == ch.path && b.property == ch.property;
      });
      if (known) continue;
      Transform* t = ch.path.empty() ? &transform() : transform().Find(ch.path);
      if (!t) {
        Log::Debug(Str("Animator on ", gameObject().name(), ": no child ", ch.path));
        continue;
      }
      Binding b{ch.path, ch.property, Ref<GameObject>(&t->gameObject())};
      b.rest = b.from = b.last = Read(b);
      bindings_.push_back(std::move(b));
    }
  }
  // Runs parallel to bindings_; -1 means that the present clip does not move that binding.
  bindingChannel_.assign(bindings_.size(), -1);
  // A running clip starts again from time 0 on the new bindings.
  if (current_) Begin(current_);
}

void Animator::Begin(const AnimationClip* clip) {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    // The pose as it stands now, even in the middle of another fade, so the change does not jump.
    // With a null clip the parts fade to rest.
    bindings_[i].from = Read(bindings_[i]);
    bindingChannel_[i] = -1;
    if (!clip) continue;
    const auto& chans = clip->channels();
    for (size_t c = 0; c < chans.size(); ++c)
      if (chans[c].path == bindings_[i].path && chans[c].property == bindings_[i].property &&
          !chans[c].keys.empty())
        bindingChannel_[i] = static_cast<int>(c);
  }
  current_ = clip;
  playing_ = true;
  justBegan_ = true;
  time_ = 0.0f;
  fadeTime_ = 0.0f;
}

const AnimationClip* Animator::SelectedLoop() const {
  for (const auto& rule : controller_->loops_) {
    // Strictly above the threshold: a value equal to it does not count. The first rule that holds
    // decides, even if its clip is missing and the result is null.
    bool holds = rule.isBool ? GetBool(rule.param) : GetFloat(rule.param) > rule.threshold;
    if (holds) return controller_->Find(rule.clip);
  }
  return controller_->idle_.empty() ? nullptr : controller_->Find(controller_->idle_);
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (!bound_) Rebind();
  bool fired = false;
  for (const auto& rule : controller_->triggers_) {
    auto it = triggers_.find(rule.trigger);
    if (it == triggers_.end() || !it->second) continue;
    const AnimationClip* clip = controller_->Find(rule.clip);
    if (!clip) continue;
    // Used up only when its clip exists. One trigger is served per call, and others that are set
    // wait for the next.
    it->second = false;
    Begin(clip);
    fired = true;
    break;
  }
  if (!fired) {
    const AnimationClip* sel = SelectedLoop();
    bool oneShotOver = current_ && !current_->loop() && time_ >= current_->length();
    bool looping = !current_ || current_->loop();
    // A one-shot runs to its end unless a trigger or Play cuts in. A loop gives way only when the
    // selection changes, so one started by Play lasts until then.
    if (!playing_ || oneShotOver || (looping && sel != selected_)) {
      selected_ = sel;
      Begin(sel);
    }
  }
  float step = dt * speed_;
  // -1 lets events at time 0 fire on the first step; later steps start where the last one ended.
  float from = justBegan_ ? -1.0f : time_;
  time_ += step;
  fadeTime_ += step;
  if (step > 0.0f || justBegan_) justBegan_ = false;
  // Pose before events, so a handler sees the body as it is at the new time, and a clip it starts
  // fades from there.
  Apply();
  FireEvents(from, time_);
}

void Animator::FireEvents(float from, float to) {
  const AnimationClip* clip = current_;
  if (!onEvent_ || !clip || clip->events().empty() || to <= from) return;
  float len = clip->length();
  if (!clip->loop() || len <= 0.0f) {
    // The window leaves out from and includes to, so an event on the border between two steps
    // fires once. A step from 0.9 to 1.1 fires an event at 1.0; the next step does not.
    for (const auto& e : clip->events())
      if (e.time > from && e.time <= std::max(to, 0.0f) && e.time <= len) {
        onEvent_(e.name);
        if (current_ != clip) return;  // the handler started another clip
      }
    return;
  }
  // A looping clip passes its events once a cycle; a huge step counts at most two cycles.
  long first = static_cast<long>(std::floor(std::max(from, 0.0f) / len));
  // With length 1, a step from 0.9 to 1.2 covers cycles 0 and 1, so an event at 0.1 fires for
  // cycle 1, at 1.1.
  long last = std::min(static_cast<long>(std::floor(to / len)), first + 1);
  for (long cycle = first; cycle <= last; ++cycle)
    for (const auto& e : clip->events()) {
      float at = cycle * len + e.time;
      // An event exactly at the length would fall on the start of the next cycle, so loops leave
      // it out, while a one-shot fires it.
      if (e.time < len && at > from && at <= to) {
        onEvent_(e.name);
        if (current_ != clip) return;
      }
    }
}

void Animator::Apply() {
  const float fade = controller_->crossFade();
  // The new clip's share: with a fade of 0.2 seconds, 0.05 seconds in gives 0.25. A fade of 0
  // switches at once.
  const float w = fade > 0.0f && fadeTime_ < fade ? fadeTime_ / fade : 1.0f;
  float t = time_;
  if (current_) {
    float len = current_->length();
    if (len <= 0.0f)
      t = 0.0f;
    else if (current_->loop())
      t = std::fmod(time_, len);
    else
      t = std::min(time_, len);
  }
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    int ch = bindingChannel_[i];
    // Without a current clip every channel index is -1, as Begin leaves it, so current_ is not
    // touched when null.
    Vec2 v = ch >= 0 ? current_->channels()[ch].Sample(t) : b.rest;
    // Angles are blended as plain numbers, not by the shorter way round: from 170 to -170 the part
    // turns through 0.
    if (w < 1.0f) v = Vec2::Lerp(b.from, v, w);
    Write(b, v);
  }
}

Vec2 Animator::Read(const Binding& b) const {
  GameObject* g = b.target.get();
  // For an object that is gone, the last value written stands in.
  if (!g) return b.last;
  const Transform& t = g->transform();
  switch (b.property) {
    case AnimProperty::Rotation:
      return {t.localRotation(), 0.0f};
    case AnimProperty::Position:
      return t.localPosition();
    case AnimProperty::Scale:
      return t.localScale();
  }
  return {};
}

void Animator::Write(Binding& b, Vec2 v) {
  GameObject* g = b.target.get();
  // A part that was removed or taken off the body (a dropped hat) is no longer animated.
  if (!g || (g != &gameObject() && !g->transform().IsChildOf(&transform()))) return;
  Transform& t = g->transform();
  switch (b.property) {
    case AnimProperty::Rotation:
      t.localRotation(v.x);
      break;
    case AnimProperty::Position:
      t.localPosition(v);
      break;
    case AnimProperty::Scale:
      t.localScale(v);
      break;
  }
  b.last = v;
}

void Animator::Start() {
  // Play or Rebind may have bound already; binding again here would restart the clip.
  if (!bound_) Rebind();
}

void Animator::LateUpdate() {
  // The mode only chooses the clock; speed_ is applied to either one in Advance.
  Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                          : Time::deltaTime());
}

}  // namespace engine
