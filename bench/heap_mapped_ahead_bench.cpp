// Page faults an allocating thread takes with memory mapped ahead of it, with
// and without the helper thread: 40 batches of 256 KiB in 200-byte blocks
// (10 MiB, about 2,500 faults in fresh 4 KiB pages), and 1 MiB after a step
// prepared ahead. Figures depend on the machine's load, which is why they are
// printed here rather than asserted by the tests.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/memory/HeapMappedAhead.h"

namespace {

constexpr std::size_t kStep = 2 << 20;
constexpr std::size_t kBatch = 256 * 1024;
constexpr std::size_t kBlock = 200;
constexpr int kBatches = 40;
constexpr int kRounds = 5;

long threadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

struct Faults {
  long allocating = 0;  // while the blocks were allocated and written
  long mapping = 0;     // while the thread said what it would allocate
};

void allocate(std::vector<void*>& blocks, std::size_t bytes, long& faults) {
  const long before = threadPageFaults();
  for (std::size_t i = 0; i < bytes / kBlock; ++i) {
    void* block = std::malloc(kBlock - 16);  // about kBlock with the allocator's own word
    std::memset(block, 1, kBlock - 16);
    blocks.push_back(block);
  }
  faults += threadPageFaults() - before;
}

Faults inSteps(bool withHelper, std::vector<void*>& blocks) {
  Faults faults;
  std::thread([&] {
    HeapMappedAhead ahead(kStep, withHelper);
    for (int batch = 0; batch < kBatches; ++batch) {
      const long before = threadPageFaults();
      ahead.WillAllocate(kBatch);
      faults.mapping += threadPageFaults() - before;
      allocate(blocks, kBatch, faults.allocating);
    }
  }).join();
  return faults;
}

Faults preparedAhead(bool withHelper, std::vector<void*>& blocks) {
  Faults faults;
  std::thread([&] {
    HeapMappedAhead ahead(kStep, withHelper);
    ahead.PrepareAhead(kStep);
    const long before = threadPageFaults();
    ahead.WillAllocate(kStep / 2);
    faults.mapping = threadPageFaults() - before;
    allocate(blocks, kStep / 2, faults.allocating);
  }).join();
  return faults;
}

// Every block of every run is kept to the end of the program: memory freed by
// one run would stand in for the fresh pages the next one is to measure.
std::vector<void*> keptBlocks;

template <typename Run>
void report(const char* name, Run run) {
  for (const bool withHelper : {false, true}) {
    for (int round = 0; round < kRounds; ++round) {
      const Faults faults = run(withHelper, keptBlocks);
      std::printf("%-16s %-14s round %d: %5ld faults allocating, %5ld mapping\n", name,
                  withHelper ? "with helper" : "without helper", round, faults.allocating, faults.mapping);
    }
  }
}

}  // namespace

int main() {
  keptBlocks.reserve(2 * kRounds * (kBatches * kBatch + kStep / 2) / kBlock);
  std::printf("helper pays on this machine: %s\n", HeapMappedAhead::HelperPays() ? "yes" : "no");
  report("10 MiB in steps", inSteps);
  report("1 MiB prepared", preparedAhead);
  for (void* block : keptBlocks) std::free(block);
  return 0;
}
