#include "engine/render/trail.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  Clear();
  // Room for a long flight's trail made with the trail (a pool's instance goes live as it is
  // made), not when the first long one is drawn.
  if (points_.size() < kRoom) points_.resize(kRoom);
}

void TrailRenderer::PushBack(Point p) {
  if (count_ == points_.size()) {
    // Full: unroll the ring into a larger one.
    std::vector<Point> grown;
    grown.reserve(std::max<size_t>(16, points_.size() * 2));
    for (size_t i = 0; i < count_; ++i) grown.push_back(At(i));
    // Slots are found modulo the size, so the size itself must cover them, not just the capacity.
    grown.resize(grown.capacity());
    points_.swap(grown);
    head_ = 0;
  }
  points_[(head_ + count_) % points_.size()] = p;
  ++count_;
}

void TrailRenderer::LateUpdate() {
  double now = Time::time();
  while (count_ > 0 && now - At(0).born > time_) {
    head_ = (head_ + 1) % points_.size();
    --count_;
  }
  if (!emitting_) return;
  Vec2 p = transform().position();
  // Under the minimum distance the last point keeps its place and only its age restarts.
  if (count_ == 0 || Vec2::Distance(At(count_ - 1).pos, p) >= minVertexDistance_)
    PushBack({p, now});
  else
    At(count_ - 1).born = now;  // the head follows the object
}

void TrailRenderer::Draw(Graphics& g, const Camera& camera) {
  if (count_ < 2) return;
  // Shared buffers that keep their size from frame to frame.
  static std::vector<SDL_Vertex> verts;
  static std::vector<int> idx;
  verts.clear();
  idx.clear();
  double now = Time::time();
  float ppu = camera.pixelsPerUnit();
  size_t n = count_;
  for (size_t i = 0; i < n; ++i) {
    // Age 0 at the head (newest point), 1 at the tail.
    float age = time_ > 0 ? float((now - At(i).born) / time_) : 1.0f;
    age = mathf::Clamp01(age);
    // The last point has no successor and borrows the direction of the segment before it.
    Vec2 dir = i + 1 < n ? At(i + 1).pos - At(i).pos : At(i).pos - At(i - 1).pos;
    Vec2 normal = Vec2{-dir.y, dir.x}.Normalized();
    float w = mathf::Lerp(startWidth_, endWidth_, age) * 0.5f;
    Color c = Color::Lerp(startColor_, endColor_, age);
    Rgba8 k = ToRgba8(c);
    SDL_Color col{k.r, k.g, k.b, k.a};
    Vec2 s = camera.WorldToScreenPoint(At(i).pos);
    Vec2 off{normal.x * w * ppu, -normal.y * w * ppu};
    verts.push_back({{s.x + off.x, s.y + off.y}, col, {0, 0}});
    verts.push_back({{s.x - off.x, s.y - off.y}, col, {0, 0}});
    if (i > 0) {
      // Point i owns vertices 2i and 2i + 1; for i = 1 the triangles are 0, 1, 2 and 1, 3, 2.
      int b = int(i) * 2;
      idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
    }
  }
  SDL_SetRenderDrawBlendMode(g.sdl(), SDL_BLENDMODE_BLEND);
  g.DrawTriangles(nullptr, verts, idx);
}

}  // namespace engine
