#pragma once
// A job over many items cut into shares, one thread a share: the calling
// thread takes the first share, and threads started for the others end
// before Run returns. For a few passes over a whole library at once (a search
// or a release of a million songs), not for a steady stream of work.

#include <QtGlobal>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace ThreadShares {

// How many shares items are cut into. requested > 0: that many, at most one
// an item. 0: one for each core, fewer where a share would be too small to
// pay for starting its thread.
int CountFor(qsizetype items, int requested);

// The items of share part of parts, for items in all: first..end-1.
inline qsizetype First(qsizetype items, int part, int parts) { return items * part / parts; }

// Runs work(part) for each part in 0..parts-1 and waits for all; the first
// exception thrown in any share is thrown again here once all have ended.
template <typename Work>
void Run(int parts, const Work& work) {
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  const auto share = [&](int part) {
    try {
      work(part);
    } catch (...) {
      failures[size_t(part)] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(size_t(parts > 0 ? parts - 1 : 0));
  std::vector<int> leftOver;  // shares no thread could be started for: run here
  for (int part = 1; part < parts; ++part) {
    try {
      helpers.emplace_back(share, part);
    } catch (const std::system_error&) {
      leftOver.push_back(part);
    }
  }
  if (parts > 0) share(0);
  for (int part : leftOver) share(part);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace ThreadShares
