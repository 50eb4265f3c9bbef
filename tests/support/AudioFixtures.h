#pragma once
// Tiny audio files written byte by byte, for tests and benchmarks that need
// real MP3, FLAC and Ogg Vorbis files without shipping media. They carry no
// sound worth hearing (silent MP3 frames, a bare FLAC header, placeholder
// Vorbis packets), but their headers are complete enough for a tag library to
// report a play time and to read and write tags. Header-only so that every
// test program and the benchmarks can use it without a build change.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <cstdint>

namespace fixtures {

inline void appendBigEndian(QByteArray& out, quint64 value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
}

inline void appendLittleEndian(QByteArray& out, quint64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes a frame,
// 16,000 bytes a second. All-zero side info decodes as silence.
inline QByteArray makeMp3(int seconds) {
  constexpr int kFrameBytes = 417;
  constexpr int kBytesPerSecond = 128000 / 8;
  const int frames = (seconds * kBytesPerSecond + kFrameBytes - 1) / kFrameBytes + 1;
  QByteArray frame(kFrameBytes, '\0');
  frame[0] = char(0xFF);
  frame[1] = char(0xFB);
  frame[2] = char(0x90);
  frame[3] = char(0x64);
  QByteArray out;
  out.reserve(frames * kFrameBytes);
  for (int i = 0; i < frames; ++i) out.append(frame);
  return out;
}

// "fLaC", one STREAMINFO block (44.1 kHz, stereo, 16 bits) and a few bytes
// standing in for the audio frames.
inline QByteArray makeFlac(int seconds) {
  constexpr quint64 kRate = 44100;
  QByteArray out("fLaC");
  out.append(char(0x80));  // last metadata block, type 0 = STREAMINFO
  appendBigEndian(out, 34, 3);
  appendBigEndian(out, 4096, 2);  // minimum block size
  appendBigEndian(out, 4096, 2);  // maximum block size
  appendBigEndian(out, 0, 3);     // minimum frame size: unknown
  appendBigEndian(out, 0, 3);     // maximum frame size: unknown
  // 20 bits rate, 3 bits channels - 1, 5 bits bits-per-sample - 1, 36 bits samples.
  const quint64 samples = kRate * quint64(seconds);
  const quint64 packed = (kRate << 44) | (quint64(1) << 41) | (quint64(15) << 36) | samples;
  appendBigEndian(out, packed, 8);
  out.append(QByteArray(16, '\0'));  // MD5 of the audio: not computed
  out.append(QByteArray(64, '\0'));
  return out;
}

inline quint32 oggCrc(const QByteArray& data) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
      t[i] = r;
    }
    return t;
  }();
  quint32 crc = 0;
  for (char c : data) crc = (crc << 8) ^ table[((crc >> 24) ^ quint8(c)) & 0xFF];
  return crc;
}

// One Ogg page holding whole packets (each below 255 * 255 bytes).
inline QByteArray makeOggPage(const QList<QByteArray>& packets, quint8 flags, qint64 granule,
                              quint32 sequence) {
  QByteArray segments;
  QByteArray body;
  for (const QByteArray& packet : packets) {
    int left = int(packet.size());
    while (left >= 255) {
      segments.append(char(255));
      left -= 255;
    }
    segments.append(char(left));
    body.append(packet);
  }
  QByteArray page("OggS");
  page.append('\0');  // stream structure version
  page.append(char(flags));
  appendLittleEndian(page, quint64(granule), 8);
  appendLittleEndian(page, 0x51564F52, 4);  // stream serial number
  appendLittleEndian(page, sequence, 4);
  appendLittleEndian(page, 0, 4);  // checksum, filled below
  page.append(char(segments.size()));
  page.append(segments);
  page.append(body);
  const quint32 crc = oggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + i] = char((crc >> (8 * i)) & 0xFF);
  return page;
}

// Ogg Vorbis: identification header, empty comment header, a placeholder setup
// header and one placeholder audio packet whose page ends at the last sample.
inline QByteArray makeOggVorbis(int seconds) {
  constexpr quint32 kRate = 44100;
  QByteArray identification("\x01vorbis", 7);
  appendLittleEndian(identification, 0, 4);  // version
  identification.append(char(2));            // channels
  appendLittleEndian(identification, kRate, 4);
  appendLittleEndian(identification, 0, 4);       // maximum bitrate
  appendLittleEndian(identification, 128000, 4);  // nominal bitrate
  appendLittleEndian(identification, 0, 4);       // minimum bitrate
  identification.append(char(0xB8));              // block sizes 256 and 2048
  identification.append(char(1));                 // framing bit

  QByteArray comment("\x03vorbis", 7);
  const QByteArray vendor("fixture");
  appendLittleEndian(comment, quint64(vendor.size()), 4);
  comment.append(vendor);
  appendLittleEndian(comment, 0, 4);  // no comments
  comment.append(char(1));

  QByteArray setup("\x05vorbis", 7);
  setup.append(QByteArray(32, '\0'));
  const QByteArray audio(64, '\0');

  QByteArray out = makeOggPage({identification}, 0x02, 0, 0);
  out.append(makeOggPage({comment, setup}, 0x00, 0, 1));
  out.append(makeOggPage({audio}, 0x04, qint64(kRate) * seconds, 2));
  return out;
}

// A 16-bit PCM WAV file around interleaved little-endian samples.
inline QByteArray makeWav(const QByteArray& samples, int rate = 44100, int channels = 2) {
  QByteArray out("RIFF");
  appendLittleEndian(out, quint64(36 + samples.size()), 4);
  out.append("WAVEfmt ");
  appendLittleEndian(out, 16, 4);
  appendLittleEndian(out, 1, 2);  // PCM
  appendLittleEndian(out, quint64(channels), 2);
  appendLittleEndian(out, quint64(rate), 4);
  appendLittleEndian(out, quint64(rate * channels * 2), 4);
  appendLittleEndian(out, quint64(channels * 2), 2);
  appendLittleEndian(out, 16, 2);
  out.append("data");
  appendLittleEndian(out, quint64(samples.size()), 4);
  out.append(samples);
  return out;
}

// A 16-bit stereo WAV of a sine tone at 44.1 kHz, the same in both channels (amplitude 0..1).
inline QByteArray makeToneWav(int seconds, double frequency, double amplitude) {
  constexpr int kRate = 44100;
  const int frames = seconds * kRate;
  QByteArray samples;
  samples.reserve(qsizetype(frames) * 4);
  for (int i = 0; i < frames; ++i) {
    const auto value = quint64(quint16(qint16(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * frequency * i / kRate)))));
    appendLittleEndian(samples, value, 2);
    appendLittleEndian(samples, value, 2);
  }
  return makeWav(samples, kRate);
}

// The fixture that fits the extension of path (".mp3", ".flac" or ".ogg");
// empty for any other extension.
inline QByteArray makeAudioFor(const QString& path, int seconds) {
  const QString lower = path.toLower();
  if (lower.endsWith(QStringLiteral(".mp3"))) return makeMp3(seconds);
  if (lower.endsWith(QStringLiteral(".flac"))) return makeFlac(seconds);
  if (lower.endsWith(QStringLiteral(".ogg"))) return makeOggVorbis(seconds);
  return {};
}

// Writes the fitting fixture to path; false when the extension has none or
// the file cannot be written.
inline bool writeAudioFile(const QString& path, int seconds) {
  const QByteArray bytes = makeAudioFor(path, seconds);
  if (bytes.isEmpty()) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace fixtures
