#include "platform/memory/HeapMappedAhead.h"

#include <algorithm>

void HeapMappedAhead::MapInMore(std::size_t bytes) {
  const std::size_t size = std::max(step_, bytes - ahead_);
  auto reserve = std::make_unique<MappedHeapReserve>(size);
  mapped_ += reserve->MappedBytes();
  reserves_.push_back(std::move(reserve));
  ahead_ += size;
}
