#pragma once
// Counts every heap allocation of the program: malloc, calloc, realloc and aligned forms from
// C code and libraries (SDL, Box2D, the C++ library's own new) all land here. Include it in
// exactly one file of a benchmark program. glibc lets a program replace the allocator by
// defining these functions; they forward to glibc's own.
#include <cstddef>
#include <cstdlib>
#include <new>

#if !defined(__GLIBC__)
#error "alloc_count.h needs glibc"
#endif

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace alloc_count {
// Allocations so far; read it before and after the frames to measure.
inline long& allocations() {
  static long n = 0;
  return n;
}
}  // namespace alloc_count

extern "C" {
void* malloc(size_t n) {
  ++alloc_count::allocations();
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  ++alloc_count::allocations();
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
  ++alloc_count::allocations();
  return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
  ++alloc_count::allocations();
  return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
  ++alloc_count::allocations();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  ++alloc_count::allocations();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
