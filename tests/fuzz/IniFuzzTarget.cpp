// Fuzz target for the ini reader as the settings file (TheQorvane.ini) and the
// language files meet it: loaded from a file under their caps, every key read
// as each kind of value, and the text written back reads as the same keys.
// The first byte picks the file; the rest is the file.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/FileSizeCaps.h"
#include "platform/ini/IniDocument.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const bool language = data[0] & 1;
  IniDocument document;
  if (!document.load(
          FuzzFile(language ? QStringLiteral("English.ini") : QStringLiteral("TheQorvane.ini"), bytes),
          language ? FileSizeCaps::kLanguage : FileSizeCaps::kSettings))
    std::abort();
  for (const QString& section : document.sections()) {
    for (const QString& key : document.keys(section)) {
      if (!document.hasKey(section, key)) std::abort();
      document.readString(section, key, QString());
      document.readInteger(section, key, 0);
      document.readFloat(section, key, 0);
      document.readBool(section, key, false);
    }
  }
  IniDocument again;
  again.parse(document.toText());
  for (const QString& section : document.sections())
    for (const QString& key : document.keys(section))
      if (!again.hasKey(section, key)) std::abort();
  return 0;
}
