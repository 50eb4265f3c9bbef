#pragma once
// Test fixtures: a temporary data folder and settings store per test, so no
// test touches the real data folder. A settings store opened on a fresh folder
// marks a first run; the folder's end puts the mark back as it found it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

class TPropertyStorage;

// Puts back what a test changed when its scope ends, however the test ends.
class ScopedRestore {
 public:
  explicit ScopedRestore(std::function<void()> restore) : restore_(std::move(restore)) {}
  ~ScopedRestore() { restore_(); }
  ScopedRestore(const ScopedRestore&) = delete;
  ScopedRestore& operator=(const ScopedRestore&) = delete;

 private:
  std::function<void()> restore_;
};

// An environment variable a test sets or unsets, as it was again (set or not) at the end of the scope.
class ScopedEnvironmentValue {
 public:
  explicit ScopedEnvironmentValue(const char* name)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {}
  ~ScopedEnvironmentValue() {
    if (wasSet_)
      qputenv(name_, before_);
    else
      qunsetenv(name_);
  }
  ScopedEnvironmentValue(const ScopedEnvironmentValue&) = delete;
  ScopedEnvironmentValue& operator=(const ScopedEnvironmentValue&) = delete;
  // Sets the variable, or with null unsets it.
  void Set(const char* value) {
    if (value)
      qputenv(name_, value);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool wasSet_;
  QByteArray before_;
};

// A process value a test sets, given back its value at the end of the scope.
template <typename T>
class ScopedValue {
 public:
  explicit ScopedValue(T& value) : value_(value), before_(value) {}
  ~ScopedValue() { value_ = before_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& value_;
  T before_;
};

class ScopedDataDir {
 public:
  ScopedDataDir();
  ~ScopedDataDir();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QString previousDataDir_;
  QByteArray previousDataDirVariable_;
  bool dataDirVariableWasSet_;
  bool previousFirstRun_;
};

// Every process value of core/ProcessValues.h and the scan mode as they were
// when this was made, put back when it goes: a window test may start, close and
// restart the player, each of which changes some of them.
class ScopedProcessValues {
 public:
  ScopedProcessValues();
  ~ScopedProcessValues();
  ScopedProcessValues(const ScopedProcessValues&) = delete;
  ScopedProcessValues& operator=(const ScopedProcessValues&) = delete;

 private:
  QString commandLineArgs_, appDir_, dataDir_, programVersion_, restartCmd_;
  int windowsVersion_, programVersionNumber_, libraryScanMode_;
  bool firstRun_, applicationClosing_;
};

// A data folder plus a settings store on "TheQorvane.ini" inside it.
class ScopedSettings {
 public:
  ScopedSettings();
  ~ScopedSettings();
  TPropertyStorage& store() { return *store_; }
  QString iniPath() const;
  // Deletes the store (which writes the file) and returns the file's bytes.
  QByteArray closeAndRead();

  ScopedDataDir data;

 private:
  std::unique_ptr<TPropertyStorage> store_;
};

QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
