#pragma once
// Images made ready at the exact size they are drawn at (sprites scaled, nine-slice panels
// composed), kept as textures, or as pixels for the sprites the renderer turns itself. SDL's
// software renderer copies pixels one to one several times faster than it scales them, and
// scales only through a temporary image it allocates each time; with this cache a steady frame
// only copies. Bounded by a number of images and of pixels; the images least recently drawn go
// first.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class ImageCache {
 public:
  // What an image is made from: the sprite's serial, the drawn size and a variant (flips,
  // slicing) that tells apart different images of the same sprite and size.
  struct Key {
    long sprite = 0;
    int w = 0, h = 0;
    uint64_t variant = 0;
    bool operator==(const Key&) const = default;
  };

  explicit ImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image for the key, or none; marks it as drawn now.
  SDL_Texture* Find(const Key& key);
  // Uploads an image for the key (replacing any), then makes room by dropping the least
  // recently drawn ones. None when the renderer cannot take it.
  SDL_Texture* Add(const Key& key, const Bitmap& image);
  // The same for images kept as pixels (use keys of their own).
  const Bitmap* FindPixels(const Key& key);
  const Bitmap* AddPixels(const Key& key, Bitmap image);
  // Frames count the age of images; an image drawn in this frame is never dropped for room.
  void NextFrame() { ++frame_; }
  void Clear();

  size_t maxImages() const { return maxImages_; }
  size_t maxPixels() const { return maxPixels_; }
  void limits(size_t images, size_t pixels);

  size_t size() const { return map_.size(); }
  size_t pixels() const { return pixels_; }
  long made() const { return made_; }
  long dropped() const { return dropped_; }

 private:
  struct Hash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    Bitmap image;  // for the images kept as pixels
    size_t pixels = 0;
    long lastUsed = 0;
  };
  Entry& Put(const Key& key, size_t pixels);
  void MakeRoom();

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, Hash> map_;
  // Up to 1024 images and 24 million pixels (96 MB): a few full screens of panels at 4K.
  size_t maxImages_ = 1024, maxPixels_ = size_t(24) << 20;
  size_t pixels_ = 0;
  long frame_ = 0, made_ = 0, dropped_ = 0;
};

}  // namespace engine
