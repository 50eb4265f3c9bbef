#pragma once
// Small skin archives written by the tests: members given as bytes, PNG and
// JPEG pictures made on the spot, a positions.ini with a chosen version.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

#include "platform/zip/ZipWriter.h"

struct SkinMember {
  QString name;
  QByteArray bytes;
  QByteArray password = {};  // empty: stored unencrypted
};

inline QByteArray encodedPicture(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

inline QByteArray solidPicture(const QColor& colour, const char* format = "PNG", QSize size = QSize(4, 4)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return encodedPicture(image, format);
}

inline QByteArray positionsIni(int version) {
  return QStringLiteral("[General]\r\nVersion=%1\r\n").arg(version).toUtf8();
}

inline bool writeZip(const QString& path, const std::vector<SkinMember>& members) {
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  ZipWriter writer;
  if (!writer.Create(path)) return false;
  for (const SkinMember& member : members) {
    if (!writer.Add(member.name, member.bytes, member.password)) return false;
  }
  return writer.Finish();
}
