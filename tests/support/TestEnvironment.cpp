/*
 * Saves process-wide values on construction and writes them back on destruction, so a test may
 * change them in between. ScopedSettings builds on ScopedDataDir, so its store's file lies in a
 * temporary folder that both DATADIR and the environment variable name. Nested scopes must end in
 * reverse order, or the last one to end restores a value set inside the other.
 */
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"

ScopedDataDir::ScopedDataDir()
    : previousDataDir_(DATADIR),
      previousDataDirVariable_(qgetenv("QORVANE_DATA_DIR")),
      dataDirVariableWasSet_(qEnvironmentVariableIsSet("QORVANE_DATA_DIR")),
      previousFirstRun_(FirstRun) {
  DATADIR = dir_.path();
  qputenv("QORVANE_DATA_DIR", dir_.path().toUtf8());
}

// dir_ is removed after this body has run, so DATADIR has left the folder before it goes.
ScopedDataDir::~ScopedDataDir() {
  DATADIR = previousDataDir_;
  FirstRun = previousFirstRun_;
  // A program started by a later test must not be pointed at a folder that is gone.
  if (dataDirVariableWasSet_)
    qputenv("QORVANE_DATA_DIR", previousDataDirVariable_);
  else
    qunsetenv("QORVANE_DATA_DIR");
}

ScopedProcessValues::ScopedProcessValues()
    : commandLineArgs_(CommandLineArgs),
      appDir_(APPDIR),
      dataDir_(DATADIR),
      programVersion_(ProgramVersion),
      restartCmd_(restartCmd),
      windowsVersion_(WindowsVersion),
      programVersionNumber_(ProgramVersionNumber),
      libraryScanMode_(LibraryScanMode),
      firstRun_(FirstRun),
      applicationClosing_(ApplicationClosing) {}

ScopedProcessValues::~ScopedProcessValues() {
  CommandLineArgs = commandLineArgs_;
  APPDIR = appDir_;
  DATADIR = dataDir_;
  ProgramVersion = programVersion_;
  restartCmd = restartCmd_;
  WindowsVersion = windowsVersion_;
  ProgramVersionNumber = programVersionNumber_;
  LibraryScanMode = libraryScanMode_;
  FirstRun = firstRun_;
  ApplicationClosing = applicationClosing_;
}

ScopedSettings::ScopedSettings()
    : store_(std::make_unique<TPropertyStorage>(data.file(QStringLiteral("TheQorvane.ini")))) {}

// Members go in reverse order: the store first, while its folder still exists to be written to.
ScopedSettings::~ScopedSettings() = default;

QString ScopedSettings::iniPath() const { return data.file(QStringLiteral("TheQorvane.ini")); }

// Leaves store_ null, so store() must not be called afterwards.
QByteArray ScopedSettings::closeAndRead() {
  store_.reset();
  return readFileBytes(iniPath());
}

// A file that cannot be opened reads as empty.
QByteArray readFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}
