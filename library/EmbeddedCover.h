#pragma once
// The front-cover picture embedded in a song file's ID3v2 tag (".mp3" files
// only): read for the cover cache, written by the cover commands and the CD
// ripper. The cover cache calls GetEmbeddedCover from its preloading thread
// while holding its own lock; TagLibMutex is taken inside, after it.

#include <QByteArray>
#include <QImage>

#include "core/TSong.h"

// An embedded picture is read only when it is 2 to 199,999 bytes long;
// pictures above 130,000 bytes are logged.
constexpr int kMinEmbeddedCoverBytes = 2;
constexpr int kMaxEmbeddedCoverBytes = 199999;
constexpr int kLoggedEmbeddedCoverBytes = 130000;
// A picture to embed, or to hand to a remote client, is at most this large as JPEG.
constexpr int kMaxJpegBytes = 2000000;

// Reads the front cover of the song's file into picture. False when the song
// is none, not an ".mp3", has no usable picture, or the picture does not
// decode (each logged where the reason is worth knowing).
bool GetEmbeddedCover(const TSong* song, QImage& picture);

// Embeds bitmap as the front cover of the song's ".mp3" file (JPEG encoded,
// also kept as "ripCover.jpg" in the data folder), or removes the front cover
// when bitmap is none. True when the file was changed and saved.
bool SetEmbeddedCover(const TSong* song, const QImage* bitmap);

// The JPEG form of image.
QByteArray EncodeJpeg(const QImage& image);

// Encodes image as JPEG into buffer and returns its byte count, or -1 with
// buffer untouched when the JPEG would exceed kMaxJpegBytes.
int JpegToBuffer(const QImage& image, QByteArray& buffer);
