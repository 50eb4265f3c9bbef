#pragma once
// Test fixtures: a temporary data folder and settings store per test, so no
// test touches the real data folder.

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TPropertyStorage;

class ScopedDataDir {
 public:
  ScopedDataDir();
  ~ScopedDataDir();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QString previousDataDir_;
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
