#include "platform/memory/HugePageSlabs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

// Slabs start on a multiple of their size, so a block finds its slab's header
// from its own address.
constexpr std::size_t kSlabBytes = std::size_t(4) << 20;

struct SlabHeader {
  // One for every block handed out and not given back, and one while a thread carves from the slab.
  std::atomic<std::size_t> references{1};
};
constexpr std::size_t kHeaderBytes =
    (sizeof(SlabHeader) + HugePageSlabs::kAlignment - 1) / HugePageSlabs::kAlignment * HugePageSlabs::kAlignment;

std::atomic<std::size_t> liveSlabs{0};

SlabHeader* slabOf(void* block) {
  return reinterpret_cast<SlabHeader*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

// Drops a reference; the last one unmaps the slab.
void release(SlabHeader* slab) {
  if (slab->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  slab->~SlabHeader();
  munmap(slab, kSlabBytes);
  liveSlabs.fetch_sub(1, std::memory_order_relaxed);
}

SlabHeader* mapSlab() {
  // Mapped twice as large, then trimmed to the aligned slab within.
  void* mapped = mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + 2 * kSlabBytes;
  if (end > aligned + kSlabBytes) munmap(reinterpret_cast<void*>(aligned + kSlabBytes), end - aligned - kSlabBytes);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(aligned), kSlabBytes, MADV_HUGEPAGE);  // a hint: 4 KB pages work too
#endif
  liveSlabs.fetch_add(1, std::memory_order_relaxed);
  return new (reinterpret_cast<void*>(aligned)) SlabHeader;
}

// The calling thread's slab, and where its free part begins.
struct Carving {
  SlabHeader* slab = nullptr;
  char* next = nullptr;
  Carving() = default;
  Carving(const Carving&) = delete;
  Carving& operator=(const Carving&) = delete;
  // The thread ends: its slab goes once its blocks have, and the part never
  // carved goes back now. Mapped in as a huge page, it would otherwise stay
  // with the blocks: up to a huge page a thread that parsed a library.
  ~Carving() {
    if (slab == nullptr) return;
    returnUncarved();
    release(slab);
  }

 private:
  void returnUncarved() const {
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(next) + page - 1) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(slab) + kSlabBytes;
    if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
  }
};
thread_local Carving carving;

constexpr bool kMemoryChecked =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace

bool HugePageSlabs::Enabled() noexcept { return !kMemoryChecked; }

void* HugePageSlabs::Allocate(std::size_t bytes) noexcept {
  if (kMemoryChecked || bytes == 0 || bytes > kMaxBlock) return nullptr;
  bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  Carving& own = carving;
  const char* slabEnd = own.slab != nullptr ? reinterpret_cast<const char*>(own.slab) + kSlabBytes : nullptr;
  if (own.slab == nullptr || bytes > std::size_t(slabEnd - own.next)) {
    SlabHeader* fresh = mapSlab();
    if (fresh == nullptr) return nullptr;
    if (own.slab != nullptr) release(own.slab);
    own.slab = fresh;
    own.next = reinterpret_cast<char*>(fresh) + kHeaderBytes;
  }
  own.slab->references.fetch_add(1, std::memory_order_relaxed);
  void* block = own.next;
  own.next += bytes;
  return block;
}

void HugePageSlabs::Free(void* block) noexcept {
  if (block != nullptr) release(slabOf(block));
}

std::size_t HugePageSlabs::LiveSlabs() noexcept { return liveSlabs.load(std::memory_order_relaxed); }
