#include "tests/support/TestEnvironment.h"

#include <QFile>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"

ScopedDataDir::ScopedDataDir() : previousDataDir_(DATADIR) {
  DATADIR = dir_.path();
  qputenv("QORVANE_DATA_DIR", dir_.path().toUtf8());
}

ScopedDataDir::~ScopedDataDir() { DATADIR = previousDataDir_; }

ScopedSettings::ScopedSettings()
    : store_(std::make_unique<TPropertyStorage>(data.file(QStringLiteral("TheQorvane.ini")))) {}

ScopedSettings::~ScopedSettings() = default;

QString ScopedSettings::iniPath() const { return data.file(QStringLiteral("TheQorvane.ini")); }

QByteArray ScopedSettings::closeAndRead() {
  store_.reset();
  return readFileBytes(iniPath());
}

QByteArray readFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}
