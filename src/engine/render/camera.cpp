/*
 * Lists the enabled cameras, whose front is the main one, and converts between world units and
 * screen pixels with one scale taken from the viewport's height.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::main() { return Cameras().empty() ? nullptr : Cameras().front(); }

Vec2 Camera::halfExtents() const {
  ScreenRect vp = Screen::viewport();
  // A viewport with no height would divide by zero, so the fixed aspect stands in.
  float aspect = vp.h > 0 ? vp.w / vp.h : Screen::kAspect;
  return {orthographicSize_ * aspect, orthographicSize_};
}

float Camera::pixelsPerUnit() const { return Screen::viewport().h / (2.0f * orthographicSize_); }

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  ScreenRect vp = Screen::viewport();
  Vec2 rel = world - transform().position();
  float ppu = pixelsPerUnit();
  // The camera's position lands on the viewport's centre; y is subtracted because the world's y
  // runs up and the screen's down.
  return {vp.x + vp.w * 0.5f + rel.x * ppu, vp.y + vp.h * 0.5f - rel.y * ppu};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  ScreenRect vp = Screen::viewport();
  float ppu = pixelsPerUnit();
  Vec2 rel{(screen.x - vp.x - vp.w * 0.5f) / ppu, (vp.y + vp.h * 0.5f - screen.y) / ppu};
  return transform().position() + rel;
}

}  // namespace engine
