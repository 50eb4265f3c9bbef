// Fuzz target for the remote-control framing: the input is cut into reads of
// at most 1000 bytes (as a client thread reads), each length taken from the
// input itself, so the splits vary with the bytes. No request or tail may grow
// beyond the cap.

#include <QByteArrayView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "network/remote/RequestFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small cap, so short inputs reach it.
  constexpr qsizetype kCap = 2048;
  FramingState state;
  size_t pos = 0;
  while (pos < size) {
    const size_t length = std::min<size_t>(size - pos, 1 + (data[pos] * 4) % 1000);
    FrameRequests(state, QByteArrayView(reinterpret_cast<const char*>(data + pos), qsizetype(length)), kCap);
    if (state.PendingBytes() > kCap) std::abort();
    pos += length;
  }
  ClassifyOpening(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 8))));
  return 0;
}
