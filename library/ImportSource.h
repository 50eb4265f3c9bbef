#pragma once
// The library file an import reads: opened and mapped, its text after a byte
// order mark, and once parsing has started the chunks its lines are parsed in
// on worker threads. The player opens it, and starts the parsing, while its
// window is still being built; the import takes it over when it begins.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <memory>

#include "library/ImportChunks.h"

class ImportSource {
 public:
  // Opens and maps the file at path; a missing file is an empty library.
  explicit ImportSource(const QString& path);
  // Stops the workers and waits for them before the file goes.
  ~ImportSource();
  ImportSource(const ImportSource&) = delete;
  ImportSource& operator=(const ImportSource&) = delete;

  const QString& Path() const { return path_; }
  // Why an existing file could not be read, "" when it could (or is missing).
  const QString& ReadError() const { return readError_; }
  QByteArrayView Text() const { return text_; }

  // Cuts the text into chunks and starts parsing them on workers threads.
  ImportChunks& StartParsing(ImportChunks::Setup setup, int workers);
  // The chunks once parsing has started, else null.
  ImportChunks* Chunks() const { return chunks_.get(); }

 private:
  QString path_;
  QString readError_;
  QFile file_;  // open (and mapped) while the lines are read
  QByteArray bytes_;
  QByteArrayView text_;
  std::unique_ptr<ImportChunks> chunks_;  // last: its workers read the bytes above
};
