// What the program gives Box2D in place of the library's own, through the functions Box2D
// calls for them (the program's definitions are the ones found):
//  - its memory: the chunks of its block allocator (bodies, fixtures, contacts) and the arrays
//    of its broad phase (tree nodes, moved proxies, pairs). Box2D grows these as a world first
//    holds more than ever before, as a battle's field fills up; here they come from blocks of
//    a power-of-two size, kept for reuse and cut from slabs reserved ahead, so that growing
//    allocates nothing mid-battle. What Box2D does with the memory is unchanged (the same
//    proxies, pairs and contacts in the same order).
//  - the clock of its step's profile, which nothing here reads: Box2D reads the time of day
//    some ten times a step and three more for each island of moving bodies (an arrow in the air
//    is one), about a quarter of a busy battle's time on its own.
#include <box2d/b2_settings.h>
#include <box2d/b2_timer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/sanitizer.h"
#include "engine/physics/system.h"

namespace {

// The sanitizer build watches each of Box2D's blocks come and go by itself.
constexpr bool kKept = !ARROWDUEL_ASAN;

constexpr size_t kSlab = size_t(1) << 20;  // a busy battle's world holds about a third of it
constexpr int kSmallest = 6;               // 64 bytes
constexpr int kLargest = 18;               // 256 KiB; larger ones go to malloc
constexpr size_t kHeader = 16;             // keeps Box2D's blocks 16-byte aligned

struct Free {
  Free* next;
};

struct Kept {
  Free* free[kLargest + 1] = {};
  char* slab = nullptr;
  size_t left = 0;
};

Kept& K() {
  static Kept kept;
  return kept;
}

void NewSlab(size_t atLeast) {
  Kept& k = K();
  size_t size = atLeast > kSlab ? atLeast : kSlab;
  k.slab = static_cast<char*>(std::malloc(size));
  k.left = k.slab ? size : 0;
}

int ClassOf(size_t size) {
  int c = kSmallest;
  while ((size_t(1) << c) < size) ++c;
  return c;
}

}  // namespace

void* b2Alloc_Default(int32 size) {
  const size_t wanted = size > 0 ? static_cast<size_t>(size) : 1;
  const int c = ClassOf(wanted + kHeader);
  char* block = nullptr;
  Kept& k = K();
  if (!kKept || c > kLargest) {
    block = static_cast<char*>(std::malloc(wanted + kHeader));
  } else if (Free* f = k.free[c]) {
    k.free[c] = f->next;
    block = reinterpret_cast<char*>(f);
  } else {
    const size_t bytes = size_t(1) << c;
    if (k.left < bytes) NewSlab(bytes);  // the rest of the old slab stays unused
    if (k.left < bytes) return nullptr;
    block = k.slab;
    k.slab += bytes;
    k.left -= bytes;
  }
  if (!block) return nullptr;
  *reinterpret_cast<int32_t*>(block) = kKept && c <= kLargest ? c : 0;
  return block + kHeader;
}

void b2Free_Default(void* mem) {
  if (!mem) return;
  char* block = static_cast<char*>(mem) - kHeader;
  const int c = *reinterpret_cast<int32_t*>(block);
  if (c == 0) {
    std::free(block);
    return;
  }
  Kept& k = K();
  Free* f = reinterpret_cast<Free*>(block);
  f->next = k.free[c];
  k.free[c] = f;
}

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

void PhysicsSystem::ReserveBox2DMemory() {
  if (kKept && !K().slab) NewSlab(kSlab);
}

}  // namespace engine
