/*
 * Builds a zip archive with libzip. Create opens it, Add copies each member's bytes into memory
 * and queues them, and Finish has zip_close write everything at once. archive_ is null before
 * Create and after Finish, and then Add and Finish return false.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <QFile>

#include "platform/zip/ZipArchive.h"

ZipWriter::~ZipWriter() {
  // Drops an archive that never reached Finish, without writing its queued members.
  if (archive_) zip_discard(archive_);
}

bool ZipWriter::Create(const QString& path) {
  if (archive_) zip_discard(archive_);
  int code = 0;
  archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive_) error_ = QStringLiteral("Unable to create ") + path;
  return archive_ != nullptr;
}

bool ZipWriter::Add(const QString& name, const QByteArray& bytes, const QByteArray& password) {
  if (!archive_) return false;
  // The source frees its own copy once the archive is written.
  void* copy = malloc(static_cast<size_t>(qMax<qsizetype>(bytes.size(), 1)));
  if (!copy) return false;
  memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
  // The last argument, 1, hands copy to the source, which frees it from here on.
  zip_source_t* source = zip_source_buffer(archive_, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
  if (!source) {
    // Without a source nothing has taken the buffer over, so it is freed here.
    free(copy);
    error_ = QString::fromUtf8(zip_strerror(archive_));
    return false;
  }
  const QByteArray stored = ZipArchive::NormalPath(name).toUtf8();
  // ZIP_FL_OVERWRITE lets a second member of the same name replace the first.
  const zip_int64_t index =
      zip_file_add(archive_, stored.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // zip_file_add takes the source over only when it succeeds.
    zip_source_free(source);
    error_ = QString::fromUtf8(zip_strerror(archive_));
    return false;
  }
  // Pictures are compressed already: stored as they are, they load faster.
  const QString lower = name.toLower();
  if (lower.endsWith(QStringLiteral(".png")) || lower.endsWith(QStringLiteral(".jpg"))) {
    zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (!password.isEmpty()) {
    zip_uint16_t method = ZIP_EM_AES_256;
#ifdef ZIP_EM_TRAD_PKWARE
    if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1)) method = ZIP_EM_TRAD_PKWARE;
#endif
    if (zip_file_set_encryption(archive_, static_cast<zip_uint64_t>(index), method, password.constData()) !=
        0) {
      error_ = QString::fromUtf8(zip_strerror(archive_));
      return false;
    }
  }
  return true;
}

bool ZipWriter::Finish() {
  if (!archive_) return false;
  const bool ok = zip_close(archive_) == 0;
  if (!ok) {
    error_ = QString::fromUtf8(zip_strerror(archive_));
    // A failed zip_close leaves the archive open, so it still has to be released.
    zip_discard(archive_);
  }
  archive_ = nullptr;
  return ok;
}
