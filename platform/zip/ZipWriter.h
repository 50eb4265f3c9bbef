#pragma once
// Writes a new zip archive: the build packs the shipped skins with it, tests
// make small archives.

#include <QByteArray>
#include <QString>

struct zip;

class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Creates (or truncates) the archive at path.
  bool Create(const QString& path);
  // Adds a member stored under name ("\" is written as "/"). With a password
  // the member is encrypted; false when the library cannot encrypt.
  bool Add(const QString& name, const QByteArray& bytes, const QByteArray& password = {});
  // Writes the archive; false when writing failed.
  bool Finish();

  QString LastError() const { return error_; }

 private:
  zip* archive_ = nullptr;
  QString error_;
};
