#include "engine/render/image_cache.h"

#include <SDL2/SDL.h>

#include "engine/render/texture.h"

namespace engine {

size_t ImageCache::Hash::operator()(const Key& k) const {
  uint64_t h = uint64_t(k.sprite) * 0x9E3779B97F4A7C15ull;
  h ^=
      (uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= k.variant + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  return size_t(h);
}

ImageCache::~ImageCache() { Clear(); }

void ImageCache::Clear() {
  for (auto& [key, e] : map_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  map_.clear();
  pixels_ = 0;
}

void ImageCache::limits(size_t images, size_t pixels) {
  maxImages_ = std::max<size_t>(1, images);
  maxPixels_ = std::max<size_t>(1, pixels);
  MakeRoom();
}

SDL_Texture* ImageCache::Find(const Key& key) {
  auto it = map_.find(key);
  if (it == map_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

SDL_Texture* ImageCache::Add(const Key& key, const Bitmap& image) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  // Streaming: the software renderer's own loops read its pixels (Graphics::CopyTinted).
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, image.width(), image.height());
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, image.data(), image.width() * 4);
  SDL_SetTextureBlendMode(tex, image.Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Put(key, size_t(image.width()) * size_t(image.height())).texture = tex;
  MakeRoom();
  return tex;
}

const Bitmap* ImageCache::FindPixels(const Key& key) {
  auto it = map_.find(key);
  if (it == map_.end() || it->second.texture) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second.image;
}

const Bitmap* ImageCache::AddPixels(const Key& key, Bitmap image) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  Entry& e = Put(key, size_t(image.width()) * size_t(image.height()));
  e.image = std::move(image);
  const Bitmap* kept = &e.image;  // the map's nodes stay where they are
  MakeRoom();
  return kept;
}

ImageCache::Entry& ImageCache::Put(const Key& key, size_t pixels) {
  Entry& e = map_[key];
  if (e.texture) SDL_DestroyTexture(e.texture);
  pixels_ -= e.pixels;
  e = Entry{};
  e.pixels = pixels;
  e.lastUsed = frame_;
  pixels_ += pixels;
  ++made_;
  return e;
}

void ImageCache::MakeRoom() {
  while (map_.size() > maxImages_ || pixels_ > maxPixels_) {
    auto oldest = map_.end();
    for (auto it = map_.begin(); it != map_.end(); ++it)
      if (it->second.lastUsed < frame_ &&
          (oldest == map_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == map_.end()) return;  // everything is drawn in this frame: keep it
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    pixels_ -= oldest->second.pixels;
    map_.erase(oldest);
    ++dropped_;
  }
}

}  // namespace engine
