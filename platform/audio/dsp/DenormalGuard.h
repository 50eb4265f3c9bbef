#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define QV_DENORMAL_GUARD_SSE 1
#endif

// Recursive filters (equaliser bands, reverb combs) decay into denormal floats when the music
// falls silent, and denormal arithmetic is up to a hundred times slower on x86. For the length of
// one processing block this switches the FPU to flush them to zero, then restores the caller's mode.
class DenormalGuard {
 public:
  DenormalGuard() {
#ifdef QV_DENORMAL_GUARD_SSE
    saved_ = _mm_getcsr();
    // 0x8000 = flush-to-zero, 0x0040 = denormals-are-zero.
    _mm_setcsr(saved_ | 0x8040);
#endif
  }
  ~DenormalGuard() {
#ifdef QV_DENORMAL_GUARD_SSE
    _mm_setcsr(saved_);
#endif
  }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
#ifdef QV_DENORMAL_GUARD_SSE
  unsigned int saved_ = 0;
#endif
};
