/*
 * Thin wrappers over std::filesystem and Qt that report trouble through their return value: false,
 * 0 or a fault.
 */
#include "core/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace {

std::filesystem::path toPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

bool CopyFileSilently(const QString& source, const QString& target) {
  if (source.isEmpty() || target.isEmpty()) return false;
  std::error_code error;
  // Called with an error_code, copy reports a failure in error and does not throw it; what was
  // copied before the failure stays in target.
  std::filesystem::copy(
      toPath(source), toPath(target),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

qint64 FileSizeOf(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? info.size() : 0;
}

// The order of the tests decides the answer: "../x" is a PathPart and not a LeadingDot, and so is
// "a..b".
FileNameFault FindFileNameFault(const QString& name) {
  if (name.isEmpty()) return FileNameFault::Empty;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QStringLiteral("..")))
    return FileNameFault::PathPart;
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) return FileNameFault::ControlCharacter;
  if (name.startsWith(QLatin1Char('.'))) return FileNameFault::LeadingDot;
  return FileNameFault::None;
}
