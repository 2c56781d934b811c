#include "engine/render/trail.h"

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  points_.clear();
}

void TrailRenderer::LateUpdate() {
  double now = Time::time();
  while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
  if (!emitting_) return;
  Vec2 p = transform().position();
  if (points_.empty() || Vec2::Distance(points_.back().pos, p) >= minVertexDistance_)
    points_.push_back({p, now});
  else
    points_.back().born = now;  // the head follows the object
}

void TrailRenderer::Draw(Graphics& g, const Camera& camera) {
  if (points_.size() < 2) return;
  static std::vector<SDL_Vertex> verts;
  static std::vector<int> idx;
  verts.clear();
  idx.clear();
  double now = Time::time();
  float ppu = camera.pixelsPerUnit();
  size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    // Age 0 at the head (newest point), 1 at the tail.
    float age = time_ > 0 ? float((now - points_[i].born) / time_) : 1.0f;
    age = mathf::Clamp01(age);
    Vec2 dir =
        i + 1 < n ? points_[i + 1].pos - points_[i].pos : points_[i].pos - points_[i - 1].pos;
    Vec2 normal = Vec2{-dir.y, dir.x}.Normalized();
    float w = mathf::Lerp(startWidth_, endWidth_, age) * 0.5f;
    Color c = Color::Lerp(startColor_, endColor_, age);
    Rgba8 k = ToRgba8(c);
    SDL_Color col{k.r, k.g, k.b, k.a};
    Vec2 s = camera.WorldToScreenPoint(points_[i].pos);
    Vec2 off{normal.x * w * ppu, -normal.y * w * ppu};
    verts.push_back({{s.x + off.x, s.y + off.y}, col, {0, 0}});
    verts.push_back({{s.x - off.x, s.y - off.y}, col, {0, 0}});
    if (i > 0) {
      int b = int(i) * 2;
      idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
    }
  }
  SDL_SetRenderDrawBlendMode(g.sdl(), SDL_BLENDMODE_BLEND);
  g.DrawTriangles(nullptr, verts, idx);
}

}  // namespace engine
