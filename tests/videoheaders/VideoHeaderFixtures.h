#pragma once
// Tiny AVI, QuickTime and MPEG headers built byte by byte for the video header
// tests and the fuzz seeds; each names only the values a test cares about.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace video_fixtures {

struct Avi {
  quint32 microsecondsPerFrame = 40000;
  quint32 totalFrames = 1500;
  quint32 width = 320;
  quint32 height = 240;
  quint32 mainHeaderBytes = 56;  // "avih" chunk size as the file declares it
  QByteArray streamType = "vids";
  QByteArray handler = "DIVX";
};
QByteArray AviFile(const Avi& avi);

// One track of a QuickTime movie.
struct Track {
  quint16 width = 0;
  quint16 height = 0;
  QByteArray handlerType = "mhlr";
  QByteArray subtype = "vide";
};
// An atom: size, type, payload; largeSize writes the size in the 64 bits after the type.
QByteArray Atom(const QByteArray& type, const QByteArray& payload, bool largeSize = false);
QByteArray MovieHeader(quint32 timeScale, quint32 duration);
QByteArray TrackAtom(const Track& track);
// An "mdat" of mediaBytes followed by a "moov" of its header and tracks.
QByteArray QuickTimeFile(quint32 timeScale, quint32 duration, const QList<Track>& tracks, int mediaBytes = 8);

// An MPEG sequence header, start code included.
struct Sequence {
  quint32 width = 352;
  quint32 height = 288;
  quint8 frameRateCode = 3;        // 25 a second
  quint32 bitRateUnits = 0x3FFFF;  // units of 400 bit/s; 0x3FFFF for variable
  bool intraMatrix = false;
  bool nonIntraMatrix = false;
};
QByteArray SequenceHeader(const Sequence& sequence);
// A sequence extension with the top size bits and the frame-rate factor.
QByteArray SequenceExtension(quint8 widthHigh, quint8 heightHigh, quint8 rateNumerator,
                             quint8 rateDenominator);
QByteArray GroupStart();
// A pack header (MPEG-1, or MPEG-2 with stuffing bytes) and a system header packet.
QByteArray Mpeg1Pack(quint32 muxRate);
QByteArray Mpeg2Pack(quint32 muxRate, int stuffingBytes);
QByteArray SystemHeaderPacket();
// The start of a video packet: its start code, length and a short packet header.
QByteArray VideoPacketStart();
// A VCD's RIFF/CDXA wrapper around MPEG bytes.
QByteArray CdxaFile(const QByteArray& mpeg);

// Writes bytes to path, then grows the file with a hole to totalBytes when larger.
void WriteFixture(const QString& path, const QByteArray& bytes, qint64 totalBytes = 0);

}  // namespace video_fixtures
