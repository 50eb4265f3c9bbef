#pragma once
// Decoding of pictures that come from anywhere (embedded and folder covers):
// a small file may declare a huge picture, so the pixels a decode may produce
// are bounded before any of them is allocated.

#include <QImage>
#include <QString>

class QImageReader;

// No side of a decoded cover exceeds this (4096 x 4096 x 4 bytes = 64 MiB).
inline constexpr int kMaxCoverSide = 4096;

// Reads reader's picture. One declared larger than kMaxCoverSide on a side is
// scaled down by halves while it is decoded when it is a JPEG, and refused
// otherwise; what names the picture in the log line of a refusal. A null
// image when refused or broken (reader.errorString() tells why for the latter).
QImage ReadCappedImage(QImageReader& reader, const QString& what);

// Reads the picture file at path like ReadCappedImage, format (or, when none,
// the file's own bytes) telling its kind. Only a regular file within the
// picture files' size cap is read: a pipe or device is never opened, and a
// refusal is logged. A null image when missing, refused or broken.
QImage ReadCappedImageFile(const QString& path, const char* format = nullptr);
