// Fuzz target for what a karaoke graphics file feeds the decoder: every packet
// to the end of the bytes, then a jump back to the middle and on to the end
// again, as a seek back in the song does.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "playback/karaoke/CdgDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CdgDecoder decoder;
  decoder.OpenBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const int packets = static_cast<int>(size / CdgDecoder::kPacketSize) + 1;
  decoder.RunUntil(packets);
  decoder.RunUntil(packets / 2);
  decoder.RunUntil(packets + 10);
  decoder.Close();
  return 0;
}
