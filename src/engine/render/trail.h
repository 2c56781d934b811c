#pragma once
// A fading ribbon behind a moving object (arrows in flight).
#include <vector>

#include "engine/render/render.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  // Seconds a point stays on the trail.
  float time() const { return time_; }
  void time(float t) { time_ = t; }
  float startWidth() const { return startWidth_; }
  void startWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void endWidth(float w) { endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void startColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void endColor(Color c) { endColor_ = c; }
  float minVertexDistance() const { return minVertexDistance_; }
  void minVertexDistance(float d) { minVertexDistance_ = d; }
  bool emitting() const { return emitting_; }
  void emitting(bool e) { emitting_ = e; }
  // Forgets every point (for pooled objects that jump to a new place).
  void Clear() { head_ = count_ = 0; }
  size_t positionCount() const { return count_; }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(Graphics& g, const Camera& camera) override;

 private:
  struct Point {
    Vec2 pos;
    double born;
  };
  // The points, oldest first, in a ring that only grows (no allocation in a steady flight).
  Point& At(size_t i) { return points_[(head_ + i) % points_.size()]; }
  void PushBack(Point p);
  static constexpr size_t kRoom = 32;
  std::vector<Point> points_;
  size_t head_ = 0, count_ = 0;
  float time_ = 0.3f;
  float startWidth_ = 0.12f, endWidth_ = 0.0f;
  Color startColor_{1, 1, 1, 0.7f}, endColor_{1, 1, 1, 0.0f};
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
};

}  // namespace engine
