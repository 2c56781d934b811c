#pragma once
// ARROWDUEL_ASAN is 1 in an AddressSanitizer build, by gcc's sign or clang's: the kept memory
// of the engine (routine frames, Box2D's blocks) is then handed back at once, so that the
// sanitizer sees every use after the end.
#if defined(__SANITIZE_ADDRESS__)
#define ARROWDUEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARROWDUEL_ASAN 1
#endif
#endif
#ifndef ARROWDUEL_ASAN
#define ARROWDUEL_ASAN 0
#endif
