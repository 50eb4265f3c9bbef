#pragma once
// The CD+G graphics decoder: 24-byte packets, 300 to a second of music, drawn
// on a 300 x 216 screen of 16 table colours. Pixel (x, y) is row y, column x
// of the screen image. No widgets: the karaoke window stretches the screen
// onto its panel, and the fuzz target feeds it bytes.
//
// A file is read whole when it is opened (a four-minute song's graphics are
// 1.7 MB), so a jump back re-decodes from memory in milliseconds.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

class CdgDecoder {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 216;
  static constexpr int kPacketSize = 24;
  static constexpr int kPacketsPerSecond = 300;
  static constexpr int kTileColumns = 50;
  static constexpr int kTileRows = 18;

  CdgDecoder();

  // Opens a regular file of graphics; a missing, unreadable, oversized or
  // non-regular file (a pipe named ".cdg") is not opened and says why in
  // Error(). Either way the screen is cleared and the count starts at 0.
  bool Open(const QString& path);
  // The same over bytes held in memory.
  void OpenBytes(QByteArray bytes);
  // No file any more; the screen is cleared to colour index 0.
  void Close();
  bool IsOpen() const { return open_; }
  QString Error() const { return error_; }

  // Runs the packets from the count up to target inclusive. A target behind
  // the count (a seek back, a restart) first rewinds to packet 0, so the
  // screen is what a fresh decode up to target shows. Runs at most maxPackets
  // packets (the caller's chance to let the window breathe); returns whether
  // target was reached.
  bool RunUntil(int target, int maxPackets = INT32_MAX);
  // Reads and runs one packet; false once the data has run out.
  bool ProcessPacket();
  // Back to packet 0: a cleared screen and an all-black colour table.
  void Rewind();

  // Packets run since the file was opened or rewound (packets past the end of
  // the data count too: the count follows the song's position).
  int PacketCount() const { return packetCount_; }
  qint64 BytesRead() const { return bytesRead_; }
  // Changes with every open and close, so a long catch-up that let the
  // window's events run can tell its file is gone.
  quint64 Generation() const { return generation_; }
  const QImage& Screen() const { return screen_; }

  // The instructions that act; every other one is ignored.
  enum Instruction : uint8_t {
    kMemoryPreset = 1,
    kTileBlock = 6,
    kLoadColoursLow = 30,
    kLoadColoursHigh = 31,
    kTileBlockXor = 38,
  };
  static constexpr uint8_t kGraphicsCommand = 9;

 private:
  void reset();
  void execute(const uint8_t* packet);
  void drawTileBlock(bool xorMode, const uint8_t* data);
  void loadColours(int first, const uint8_t* data);

  QByteArray bytes_;
  qint64 bytesRead_ = 0;
  bool open_ = false;
  QString error_;
  int packetCount_ = 0;
  quint64 generation_ = 0;
  QImage screen_;
  QList<QRgb> colours_;
};
