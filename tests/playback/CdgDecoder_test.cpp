// The CD+G decoder over packets made by the test: what each instruction does to the screen, how
// far a position decodes, and input that is cut, hostile or not a file at all.

#include "playback/karaoke/CdgDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/log/Log.h"
#include "tests/support/CdgPackets.h"

namespace {

int pixel(const CdgDecoder& decoder, int x, int y) { return decoder.Screen().pixelIndex(x, y); }

bool everyPixelIs(const CdgDecoder& decoder, int index) {
  const QImage& screen = decoder.Screen();
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (screen.pixelIndex(x, y) != index) return false;
  return true;
}

// Two screens are the same picture: the same indices and the same colour table.
void expectSameScreen(const QImage& a, const QImage& b) {
  EXPECT_EQ(a.colorTable(), b.colorTable());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(a.constBits()), a.sizeInBytes()),
            QByteArray(reinterpret_cast<const char*>(b.constBits()), b.sizeInBytes()));
}

const std::array<std::array<uint8_t, 3>, 8> kPalette = {
    {{0, 0, 0}, {15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {15, 15, 0}, {15, 15, 15}, {1, 2, 3}, {8, 8, 8}}};

}  // namespace

TEST(CdgDecoder, APositionRunsEveryPacketUpToItsOwnInclusive) {
  CdgDecoder decoder;
  decoder.OpenBytes(cdg::file(600));
  EXPECT_EQ(decoder.PacketCount(), 0);
  EXPECT_TRUE(decoder.RunUntil(int(1.0 * cdg::kPacketsPerSecond)));
  EXPECT_EQ(decoder.PacketCount(), 301);
  EXPECT_EQ(decoder.BytesRead(), 301 * cdg::kPacketSize);
  // The same position again decodes nothing more.
  decoder.RunUntil(300);
  EXPECT_EQ(decoder.BytesRead(), 301 * cdg::kPacketSize);
}

TEST(CdgDecoder, TheMemoryPresetAndTheColourLoadsPaintTheScreen) {
  CdgDecoder decoder;
  QByteArray white5 = cdg::loadColours(false, kPalette);
  white5[4 + 10] = char(0x3F);  // entry 5 written as the bytes 0x3F 0x3F
  white5[4 + 11] = char(0x3F);
  decoder.OpenBytes(cdg::memoryPreset(5) + white5 + cdg::loadColours(true, kPalette));
  decoder.RunUntil(2);
  EXPECT_TRUE(everyPixelIs(decoder, 5));
  const QList<QRgb> table = decoder.Screen().colorTable();
  ASSERT_EQ(table.size(), 16);
  EXPECT_EQ(table[5], qRgb(240, 240, 240));
  EXPECT_EQ(table[1], qRgb(240, 0, 0));
  EXPECT_EQ(table[2], qRgb(0, 240, 0));
  EXPECT_EQ(table[3], qRgb(0, 0, 240));
  EXPECT_EQ(table[6], qRgb(16, 32, 48));
  EXPECT_EQ(table[8 + 4], qRgb(240, 240, 0));
}

TEST(CdgDecoder, ATileDrawsItsTwoColoursFromTheLeftmostBit) {
  CdgDecoder decoder;
  decoder.OpenBytes(cdg::tile(2, 3, 4, 9, 0x20));
  decoder.RunUntil(0);
  EXPECT_EQ(pixel(decoder, 18, 24), 9);
  EXPECT_EQ(pixel(decoder, 19, 24), 4);
  EXPECT_EQ(pixel(decoder, 23, 35), 4);  // the tile's last pixel
  EXPECT_EQ(pixel(decoder, 18, 36), 0);  // the row below is untouched
  EXPECT_EQ(pixel(decoder, 17, 24), 0);  // and the column left of it
}

TEST(CdgDecoder, TheSameXorTileTwiceGivesTheScreenBack) {
  CdgDecoder decoder;
  const QByteArray xorTile = cdg::tile(5, 7, 3, 12, 0x2A, true);
  decoder.OpenBytes(cdg::memoryPreset(6) + cdg::tile(5, 7, 1, 2, 0x15) + xorTile + xorTile);
  decoder.RunUntil(1);
  const QImage before = decoder.Screen().copy();
  decoder.RunUntil(2);
  EXPECT_EQ(pixel(decoder, 42, 60), (1 ^ 12) & 0xF);  // 0x15 leaves the first pixel 1, 0x2A sets it
  decoder.RunUntil(3);
  expectSameScreen(decoder.Screen(), before);
}

// Packets that count but draw nothing, and tiles the screen has no room for.
TEST(CdgDecoder, PacketsThatDrawNothingLeaveTheScreenAsItWas) {
  struct Case {
    const char* what;
    QByteArray packet;
  };
  const Case cases[] = {
      {"command 8", cdg::packet(1, {7}, 8)},
      {"command 0x48 (low six bits 8)", cdg::packet(1, {7}, 0x48)},
      {"border preset", cdg::packet(2, {7})},
      {"scroll preset", cdg::packet(20, {7, 1, 1})},
      {"scroll copy", cdg::packet(24, {7, 1, 1})},
      {"tile at row 31", cdg::tile(31, 0, 7, 7, 0x3F)},
      {"tile at column 63", cdg::tile(0, 63, 7, 7, 0x3F)},
      {"tile at row 18", cdg::tile(18, 0, 7, 7, 0x3F)},
      {"tile at column 50", cdg::tile(0, 50, 7, 7, 0x3F, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CdgDecoder decoder;
    decoder.OpenBytes(c.packet + c.packet);
    decoder.RunUntil(1);
    EXPECT_EQ(decoder.PacketCount(), 2);
    EXPECT_TRUE(everyPixelIs(decoder, 0));
  }
}

TEST(CdgDecoder, TheMemoryPresetCountsTheGraphicsCommandInItsLowSixBits) {
  CdgDecoder decoder;
  decoder.OpenBytes(cdg::packet(1 | 0xC0, {3}, 9 | 0xC0));
  decoder.RunUntil(0);
  EXPECT_TRUE(everyPixelIs(decoder, 3));
}

TEST(CdgDecoder, CutAndHostileDataIsReadNoFurtherThanItGoes) {
  // The last packet cut to 10 bytes, after one whose data bytes were all set: the cut packet's
  // missing bytes read as zeros, so it is a preset to colour 0, not to what the packet before held.
  {
    CdgDecoder decoder;
    const QByteArray full = cdg::packet(1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    QByteArray cut = cdg::packet(1, {});
    cut.truncate(10);
    cut[4] = char(0);
    decoder.OpenBytes(full + cut);
    decoder.RunUntil(0);
    EXPECT_TRUE(everyPixelIs(decoder, 9));
    decoder.RunUntil(5);
    EXPECT_TRUE(everyPixelIs(decoder, 0));
    EXPECT_EQ(decoder.BytesRead(), 34);
    EXPECT_EQ(decoder.PacketCount(), 6);
  }
  {
    CdgDecoder decoder;
    decoder.OpenBytes(QByteArray());
    EXPECT_FALSE(decoder.ProcessPacket());
    EXPECT_TRUE(decoder.RunUntil(3000));
    EXPECT_EQ(decoder.BytesRead(), 0);
    EXPECT_EQ(decoder.PacketCount(), 3001);
  }
  {
    CdgDecoder decoder;
    decoder.OpenBytes(QByteArray(1024 * 1024, char(0xFF)));
    decoder.RunUntil(100000);
    EXPECT_EQ(decoder.BytesRead(), 1024 * 1024);
    EXPECT_TRUE(everyPixelIs(decoder, 0));
  }
}

TEST(CdgDecoder, AJumpBackDecodesFromTheStartAsAFreshDecodeWould) {
  // Colours at the start, the screen painted again every second and a tile at 3 s.
  const QByteArray bytes = cdg::file(1800, {{0, cdg::loadColours(false, kPalette)},
                                            {1, cdg::memoryPreset(1)},
                                            {300, cdg::memoryPreset(2)},
                                            {600, cdg::tile(1, 1, 3, 4, 0x3F)},
                                            {900, cdg::memoryPreset(5)},
                                            {1200, cdg::tile(4, 4, 6, 7, 0x0F)}});
  CdgDecoder jumped;
  jumped.OpenBytes(bytes);
  jumped.RunUntil(5 * 300);
  jumped.RunUntil(2 * 300);
  EXPECT_EQ(jumped.PacketCount(), 601);
  CdgDecoder fresh;
  fresh.OpenBytes(bytes);
  fresh.RunUntil(2 * 300);
  expectSameScreen(jumped.Screen(), fresh.Screen());
  EXPECT_EQ(pixel(jumped, 6, 12), 4);
}

TEST(CdgDecoder, ABatchedCatchUpStopsAtItsBudgetAndGoesOnFromThere) {
  CdgDecoder decoder;
  decoder.OpenBytes(cdg::file(3000, {{2500, cdg::memoryPreset(7)}}));
  EXPECT_FALSE(decoder.RunUntil(2999, 1000));
  EXPECT_EQ(decoder.PacketCount(), 1000);
  EXPECT_FALSE(decoder.RunUntil(2999, 1000));
  EXPECT_TRUE(decoder.RunUntil(2999, 1000));
  EXPECT_EQ(decoder.PacketCount(), 3000);
  EXPECT_TRUE(everyPixelIs(decoder, 7));
}

// Only a regular file is opened: a missing one or a pipe under the name is refused at once, and
// either way the screen is what a closed file leaves.
TEST(CdgDecoder, OnlyARegularFileIsOpened) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath(QStringLiteral("Song.cdg"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString real = folder.filePath(QStringLiteral("Real.cdg"));
  {
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cdg::memoryPreset(4));
  }
  struct Case {
    QString path;
    bool opens;
  };
  for (const Case& c : {Case{pipe, false}, Case{folder.filePath(QStringLiteral("Missing.cdg")), false},
                        Case{folder.path(), false}, Case{real, true}}) {
    SCOPED_TRACE(qPrintable(c.path));
    CdgDecoder decoder;
    decoder.OpenBytes(cdg::memoryPreset(9));
    decoder.RunUntil(0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(decoder.Open(c.path), c.opens);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(decoder.IsOpen(), c.opens);
    EXPECT_TRUE(everyPixelIs(decoder, 0));
    EXPECT_EQ(decoder.Error().isEmpty(), c.opens);
    decoder.RunUntil(10);
    EXPECT_TRUE(everyPixelIs(decoder, c.opens ? 4 : 0));
  }
}

TEST(CdgDecoder, CloseClearsTheScreenAndEndsTheData) {
  CdgDecoder decoder;
  decoder.OpenBytes(cdg::memoryPreset(3) + cdg::memoryPreset(3));
  decoder.RunUntil(0);
  const quint64 opened = decoder.Generation();
  decoder.Close();
  EXPECT_NE(decoder.Generation(), opened);
  EXPECT_FALSE(decoder.IsOpen());
  EXPECT_TRUE(everyPixelIs(decoder, 0));
  EXPECT_FALSE(decoder.ProcessPacket());
}
