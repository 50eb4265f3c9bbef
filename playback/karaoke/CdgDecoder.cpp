/*
 * Replays a stream of packets into an indexed picture. RunUntil calls ProcessPacket, which copies
 * one packet out and passes graphics commands to execute, and that fills the screen, draws a tile
 * or loads half of the colour table. Each packet builds on what earlier ones left, so going back
 * means a reset and a run from the start. Opening and closing also change the generation;
 * rewinding does not.
 */
#include "playback/karaoke/CdgDecoder.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

namespace {

constexpr int kColourCount = 16;
constexpr int kTileWidth = 6;
constexpr int kTileHeight = 12;
constexpr int kDataOffset = 4;  // command, instruction and two parity bytes come first
constexpr int kChannelScale = 16;  // 4-bit channel values 0..15 become 0..240

// One colour of a load-colours packet: two bytes holding 4 bits of red, green and blue.
QRgb decodeColour(uint8_t high, uint8_t low) {
  const int v = high * 256 + low;
  const int red = (v & 0x3C00) >> 10;
  // Green is split over the two bytes. With high 0x02 and low 0x30, v is 0x230: the upper part
  // gives 8, the lower 3, so green is 11 and its channel 176.
  const int green = ((v & 0x300) >> 6) + ((v & 0x30) >> 4);
  const int blue = v & 0xF;
  return qRgb(red * kChannelScale, green * kChannelScale, blue * kChannelScale);
}

}  // namespace

CdgDecoder::CdgDecoder()
    : screen_(kWidth, kHeight, QImage::Format_Indexed8), colours_(kColourCount, qRgb(0, 0, 0)) {
  screen_.setColorTable(colours_);
  screen_.fill(0);
}

bool CdgDecoder::Open(const QString& path) {
  const RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kKaraokeGraphics);
  if (!file.read()) {
    Close();
    error_ = RegularFile::RefusalText(path, file);
    return false;
  }
  OpenBytes(file.bytes);
  return true;
}

void CdgDecoder::OpenBytes(QByteArray bytes) {
  bytes_ = std::move(bytes);
  open_ = true;
  error_.clear();
  ++generation_;
  reset();
}

// Leaves error_ alone, so the reason of a failed Open can still be read after a later Close.
void CdgDecoder::Close() {
  bytes_.clear();
  open_ = false;
  ++generation_;
  reset();
}

void CdgDecoder::Rewind() { reset(); }

void CdgDecoder::reset() {
  bytesRead_ = 0;
  packetCount_ = 0;
  colours_.fill(qRgb(0, 0, 0));
  screen_.setColorTable(colours_);
  screen_.fill(0);
}

bool CdgDecoder::RunUntil(int target, int maxPackets) {
  if (target < 0) return true;
  // The count is one past the last packet run. At count 100, target 99 is already done, but target
  // 98 rewinds and runs 0 to 98. The sum needs a target below the largest int.
  if (packetCount_ > target + 1) Rewind();
  int budget = maxPackets;
  while (packetCount_ <= target && budget-- > 0) {
    if (!ProcessPacket()) {
      // Nothing left to read: the rest of the way only counts.
      packetCount_ = target + 1;
      return true;
    }
    ++packetCount_;
  }
  return packetCount_ > target;
}

bool CdgDecoder::ProcessPacket() {
  const qint64 size = bytes_.size();
  if (bytesRead_ >= size) return false;
  // A cut last packet runs with its missing bytes as zeros.
  uint8_t packet[kPacketSize] = {};
  const qint64 count = std::min<qint64>(kPacketSize, size - bytesRead_);
  std::memcpy(packet, bytes_.constData() + bytesRead_, static_cast<size_t>(count));
  // With 50 bytes of data the third packet holds 2 of them, and the next call finds nothing left.
  bytesRead_ += count;
  if ((packet[0] & 0x3F) != kGraphicsCommand) return true;
  try {
    execute(packet);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Karaoke: Error handling instruction <%1> ").arg(packet[1] & 0x3F) +
               QString::fromUtf8(error.what()));
  }
  return true;
}

void CdgDecoder::execute(const uint8_t* packet) {
  const uint8_t* data = packet + kDataOffset;
  switch (packet[1] & 0x3F) {
    case kMemoryPreset:
      screen_.fill(data[0] & 0xF);
      break;
    case kTileBlock:
      drawTileBlock(false, data);
      break;
    case kLoadColoursLow:
      loadColours(0, data);
      break;
    case kLoadColoursHigh:
      loadColours(8, data);
      break;
    case kTileBlockXor:
      drawTileBlock(true, data);
      break;
    default:  // border preset, scrolls and the rest: not drawn here
      break;
  }
}

void CdgDecoder::drawTileBlock(bool xorMode, const uint8_t* data) {
  const int row = data[2] & 0x1F;
  const int column = data[3] & 0x3F;
  // The fields reach row 31 and column 63; the screen holds 18 rows of 50.
  if (row >= kTileRows || column >= kTileColumns) return;
  const uint8_t colour0 = data[0] & 0xF;
  const uint8_t colour1 = data[1] & 0xF;
  uchar* bits = screen_.bits();
  const qsizetype stride = screen_.bytesPerLine();
  for (int i = 0; i < kTileHeight; ++i) {
    uchar* line = bits + (row * kTileHeight + i) * stride + column * kTileWidth;
    const uint8_t rowBits = data[4 + i];
    for (int j = 0; j < kTileWidth; ++j) {
      // Bit 5 is the leftmost pixel: 100001 gives colour1 at both ends and colour0 on the four
      // pixels between.
      const uint8_t colour = ((rowBits >> (5 - j)) & 1) ? colour1 : colour0;
      // Two 4-bit indexes combined this way stay within 0 to 15, so the result is still a table
      // entry.
      line[j] = xorMode ? uchar(line[j] ^ colour) : colour;
    }
  }
}

void CdgDecoder::loadColours(int first, const uint8_t* data) {
  for (int k = 0; k < 8; ++k) colours_[first + k] = decodeColour(data[2 * k], data[2 * k + 1]);
  // The image keeps its own table, so a change in colours_ shows only after this call; pixels
  // already drawn change colour with it.
  screen_.setColorTable(colours_);
}
