#pragma once
// The play loop's parts talk to the window through optional std::function
// hooks; a hook nobody bound answers with a fallback or does nothing.

#include <functional>
#include <utility>

namespace hook {

template <typename R, typename... A, typename... B>
R ask(const std::function<R(A...)>& f, R fallback, B&&... args) {
  return f ? f(std::forward<B>(args)...) : fallback;
}

inline void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace hook
