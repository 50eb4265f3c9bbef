// Fuzz target for what a skin archive feeds the loader: the member lookup and
// extraction of a zip, and the parse of its layout file. The first byte picks
// which: even, the rest is a zip archive; odd, the rest is a layout text.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/ini/IniDocument.h"
#include "platform/zip/ZipArchive.h"

namespace {

void readLayout(const QByteArray& bytes) {
  IniDocument layout;
  layout.read(bytes);
  layout.readInteger(QStringLiteral("General"), QStringLiteral("Version"), 0);
  for (const QString& section : layout.sections()) {
    for (const QString& key : layout.keys(section)) layout.readString(section, key, QString());
  }
}

void readArchive(const QByteArray& bytes) {
  ZipArchive archive;
  if (!archive.OpenBytes(bytes)) return;
  const QStringList members = archive.MemberNames();
  for (const QString& name : archive.FileNames()) archive.FindFileName(name);
  for (const QString& name : members) {
    const int index = archive.FindPath(name);
    archive.IsEncrypted(index);
  }
  archive.FindFileName(QStringLiteral("BackGround.png"));
  archive.FindPath(QStringLiteral("LibraryGraphics\\Overlay.png"));
  const int positions = archive.FindFileName(QStringLiteral("positions.ini"));
  if (positions >= 0) {
    if (std::optional<QByteArray> layout = archive.ExtractIndex(positions)) readLayout(*layout);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  if (data[0] % 2 == 0) {
    readArchive(rest);
  } else {
    readLayout(rest);
  }
  return 0;
}
