#pragma once
// A zip archive opened for reading: the member list, lookup by file name and
// extraction into memory. Archives such as skins come from anywhere, so a
// member too large to be a picture or layout is refused.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;

class ZipArchive {
 public:
  // Members above this many uncompressed bytes are not extracted.
  static constexpr qint64 kMaxMemberSize = 64LL * 1024 * 1024;

  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the archive read-only, closing any archive held before. False with
  // the reason in error when the file is missing, not a regular file or no zip.
  bool Open(const QString& path, QString* error = nullptr);
  // Opens an archive held in memory (the reader keeps its own copy).
  bool OpenBytes(const QByteArray& bytes, QString* error = nullptr);
  void Close();
  bool IsOpen() const { return archive_ != nullptr; }

  // The members' stored names ("Dock/small/DockTopLeft.png"), in archive order.
  QStringList MemberNames() const;
  // The part of each stored name after its last folder, in archive order.
  QStringList FileNames() const;
  // The index of the first member whose file name (folders ignored) equals
  // that of name, compared without regard to case; -1 when there is none.
  int FindFileName(const QString& name) const;
  // The index of the member stored under the relative path ("\" is read as
  // "/"), compared without regard to case; -1 when there is none.
  int FindPath(const QString& relativePath) const;
  bool IsEncrypted(int index) const;

  // Used for encrypted members; an empty password means none.
  void SetPassword(const QByteArray& password) { password_ = password; }

  // The bytes of the member at relativePath; nullopt with the reason in error
  // when it is missing, too large, needs another password or is damaged.
  std::optional<QByteArray> Extract(const QString& relativePath, QString* error = nullptr) const;
  std::optional<QByteArray> ExtractIndex(int index, QString* error = nullptr) const;

  // Turns a stored or asked-for path into the archive's form ("\" to "/").
  static QString NormalPath(const QString& path);

 private:
  zip* archive_ = nullptr;
  QByteArray password_;
  QByteArray bytes_;  // the archive opened from memory
};
