#include "platform/memory/HeapMappedAhead.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/memory/MapInPages.h"

bool HeapMappedAhead::HelperPays() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return false;
  return CPU_COUNT(&cores) > 2;
}

HeapMappedAhead::~HeapMappedAhead() {
  if (helper_.joinable()) {
    dropNext_.store(true, std::memory_order_relaxed);
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  Free(next_);
  for (void* block : held_) std::free(block);
}

HeapMappedAhead::Pieces HeapMappedAhead::Take(std::size_t bytes) {
  Pieces pieces;
  try {
    pieces.blocks.reserve(bytes / kPieceBytes + 1);
  } catch (const std::bad_alloc&) {
    return pieces;  // a hint only: nothing mapped ahead
  }
  for (std::size_t taken = 0; taken < bytes; taken += kPieceBytes) {
    void* block = std::malloc(kPieceBytes);
    if (block == nullptr) {
      pieces.bytes = taken;
      return pieces;
    }
    pieces.blocks.push_back(block);
  }
  pieces.bytes = bytes;  // the last piece's rest is left to chance
  return pieces;
}

void HeapMappedAhead::Free(Pieces& pieces) {
  for (void* block : pieces.blocks) std::free(block);
  pieces = {};
}

void HeapMappedAhead::PrepareAhead(std::size_t bytes) {
  if (!withHelper_ || helper_.joinable() || ahead_ > 0 || bytes == 0) return;
  Pieces pieces = Take(bytes);
  if (pieces.blocks.empty()) return;
  StartMakingReady(std::move(pieces));
}

void HeapMappedAhead::StartMakingReady(Pieces pieces) {
  {
    std::lock_guard lock(mutex_);
    next_ = std::move(pieces);
    nextPending_ = true;
  }
  if (helper_.joinable()) {
    changed_.notify_all();
    return;
  }
  try {
    helper_ = std::thread([this] { MakeReady(); });
  } catch (const std::system_error&) {
    // No thread to be had: the step goes back, and the next ones are mapped here.
    std::lock_guard lock(mutex_);
    Free(next_);
    nextPending_ = false;
    withHelper_ = false;
  }
}

void HeapMappedAhead::MapInMore(std::size_t bytes) {
  Pieces ready;
  if (helper_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !nextPending_; });
    ready = std::move(next_);
    next_ = {};
  }
  // The first step, or what a request larger than the ready step lacks, is
  // mapped in here: nothing has made it ready.
  const std::size_t needed = bytes - ahead_;
  Pieces now = ready.bytes < needed ? Take(std::max(step_, needed - ready.bytes)) : Pieces{};
  for (void* block : now.blocks) now.mapped += MapInPages(block, kPieceBytes);

  // Taken while the steps above are still held, so it lies above them and
  // their freed memory is what the thread allocates from next.
  Pieces following = withHelper_ ? Take(step_) : Pieces{};
  ahead_ += ready.bytes + now.bytes;
  mapped_ += ready.mapped + now.mapped;
  mappedOnHelper_ += ready.mapped;
  if (following.blocks.empty() && !now.blocks.empty()) {
    // Nothing above holds the heap's end: the highest piece does.
    const auto highest = std::max_element(now.blocks.begin(), now.blocks.end());
    try {
      held_.push_back(*highest);
      now.blocks.erase(highest);
    } catch (const std::bad_alloc&) {
      // Then the allocator may hand the pages back: a hint lost, nothing more.
    }
  }
  Free(ready);
  Free(now);
  if (!following.blocks.empty()) StartMakingReady(std::move(following));
}

void HeapMappedAhead::MakeReady() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return nextPending_ || quit_; });
    if (quit_) return;
    lock.unlock();
    std::size_t mapped = 0;
    for (void* block : next_.blocks) {
      if (dropNext_.load(std::memory_order_relaxed)) break;
      mapped += BringInPages(block, kPieceBytes);
    }
    lock.lock();
    next_.mapped = mapped;
    nextPending_ = false;
    changed_.notify_all();
  }
}
