#pragma once
// Keeps memory mapped in ahead of a thread that allocates a great deal in
// small pieces whose total is only known as it goes (the rows of a library
// being filed): the thread says what it is about to allocate, and gets
// another step of mapped-in memory whenever what was mapped ahead is spoken
// for.
//
// The step after the one in use can be made ready on a helper thread, so the
// allocating thread does not pay for its pages: their mapping, and the first
// touch of each page, which on some virtual machines costs as much again.
// The steps are ordinary allocations, held while they are made ready and
// freed into the thread's heap when their turn comes; the next one stays held
// until the object goes, so the allocator does not hand the freed pages
// straight back to the system. The object lives and dies on the thread that
// allocates.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class HeapMappedAhead {
 public:
  // step: the bytes each further step maps in, at the least. withHelper: the
  // steps after the first are made ready on a helper thread; without it, each
  // is mapped in on the allocating thread when its turn comes.
  HeapMappedAhead(std::size_t step, bool withHelper) : step_(step), withHelper_(withHelper) {}
  // Drops the step being made ready; its memory goes back to the heap.
  ~HeapMappedAhead();
  HeapMappedAhead(const HeapMappedAhead&) = delete;
  HeapMappedAhead& operator=(const HeapMappedAhead&) = delete;

  // The calling thread will soon allocate about this many bytes: with a
  // helper, they are made ready on it meanwhile, for the first WillAllocate.
  void PrepareAhead(std::size_t bytes);

  // The calling thread is about to allocate about this many bytes.
  void WillAllocate(std::size_t bytes) {
    if (bytes > ahead_) MapInMore(bytes);
    ahead_ -= bytes;
  }

  // Whether a helper thread gains anything here: with no more than two cores
  // it only takes turns with the allocating thread and the threads feeding it,
  // and the step it makes ready last is work for nothing.
  static bool HelperPays();

  // The bytes handed to the thread mapped in so far; 0 where the system does
  // not offer it.
  std::size_t MappedBytes() const { return mapped_; }
  // Of those, the bytes the helper thread made ready: what the allocating
  // thread was spared, whatever the machine's load does to page-fault counts.
  std::size_t MappedOnHelperBytes() const { return mappedOnHelper_; }

  // The allocations a step is made of: below the size from which the
  // allocator maps a block of its own, so they come from (and go back to) the
  // thread's ordinary heap.
  static constexpr std::size_t kPieceBytes = 120 * 1024;

 private:
  // Allocations held until their memory is handed over.
  struct Pieces {
    std::vector<void*> blocks;
    std::size_t bytes = 0;   // asked for and allocated
    std::size_t mapped = 0;  // of those, mapped in
  };
  static Pieces Take(std::size_t bytes);
  static void Free(Pieces& pieces);

  void MapInMore(std::size_t bytes);
  // Hands pieces to the helper (started on first use) to make ready.
  void StartMakingReady(Pieces pieces);
  // Helper thread: makes next_ ready whenever it is handed one.
  void MakeReady();

  std::size_t step_;
  bool withHelper_;
  std::size_t ahead_ = 0;  // bytes mapped in and not yet spoken for
  std::size_t mapped_ = 0;
  std::size_t mappedOnHelper_ = 0;

  std::thread helper_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The helper's while nextPending_ is set, then the allocating thread's.
  Pieces next_;
  std::vector<void*> held_;   // the highest piece of steps with none made ready above
  bool nextPending_ = false;  // guarded by mutex_
  bool quit_ = false;         // guarded by mutex_
  std::atomic<bool> dropNext_{false};
};
