#pragma once
// CD+G packets made in a test: a graphics packet of any instruction, the
// memory preset, colour loads and tiles, and whole files of them with one
// packet at a chosen place.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace cdg {

constexpr int kPacketSize = 24;
constexpr int kPacketsPerSecond = 300;

// A graphics packet (command 9) of the instruction with the 16 data bytes.
inline QByteArray packet(uint8_t instruction, const std::array<uint8_t, 16>& data, uint8_t command = 9) {
  QByteArray bytes(kPacketSize, '\0');
  bytes[0] = char(command);
  bytes[1] = char(instruction);
  for (int i = 0; i < 16; ++i) bytes[4 + i] = char(data[size_t(i)]);
  return bytes;
}

inline QByteArray memoryPreset(uint8_t colour) { return packet(1, {colour}); }

// Colours 0..7 (high false) or 8..15 from 4-bit red, green and blue.
inline QByteArray loadColours(bool high, const std::array<std::array<uint8_t, 3>, 8>& rgb) {
  std::array<uint8_t, 16> data{};
  for (size_t k = 0; k < 8; ++k) {
    const int r = rgb[k][0], g = rgb[k][1], b = rgb[k][2];
    data[2 * k] = uint8_t((r << 2) | (g >> 2));
    data[2 * k + 1] = uint8_t(((g & 3) << 4) | b);
  }
  return packet(high ? 31 : 30, data);
}

// A 6 x 12 tile: rows hold six bits each, bit 5 the leftmost pixel.
inline QByteArray tile(int row, int column, uint8_t colour0, uint8_t colour1, uint8_t rowBits, bool xorMode = false) {
  std::array<uint8_t, 16> data{};
  data[0] = colour0;
  data[1] = colour1;
  data[2] = uint8_t(row);
  data[3] = uint8_t(column);
  for (size_t i = 4; i < 16; ++i) data[i] = rowBits;
  return packet(xorMode ? 38 : 6, data);
}

// count packets that draw nothing (command 0), with the given packets put at their places.
inline QByteArray file(int count, const std::vector<std::pair<int, QByteArray>>& placed = {}) {
  QByteArray bytes(qsizetype(count) * kPacketSize, '\0');
  for (const auto& [index, one] : placed) bytes.replace(qsizetype(index) * kPacketSize, kPacketSize, one);
  return bytes;
}

}  // namespace cdg
