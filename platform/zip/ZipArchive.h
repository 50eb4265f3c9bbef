#pragma once
// A zip archive opened for reading: the member list, lookup by file name and
// extraction into memory. Archives such as skins come from anywhere, so what
// a member may cost is bounded before it is inflated: its size, its
// compression ratio and the bytes the whole archive may give.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;

class ZipArchive {
 public:
  // Members above this many uncompressed bytes are not extracted.
  static constexpr qint64 kMaxMemberSize = 64LL * 1024 * 1024;
  // Pictures and layout texts never shrink beyond this under deflate; a
  // member that claims more is a bomb (200 MB of zeros deflate to 200 KB).
  static constexpr qint64 kMaxCompressionRatio = 100;
  // Small members may compress as they like: inflating them costs nothing.
  static constexpr qint64 kRatioFreeSize = 1024LL * 1024;
  // The uncompressed bytes one opened archive may give in all, each member
  // counted once however often it is extracted (a skin is reloaded at every
  // resize): a skin's pictures fit many times over, and inflating this much
  // takes a fraction of a second.
  static constexpr qint64 kMaxArchiveBytes = 256LL * 1024 * 1024;

  // archiveBudget: the uncompressed bytes this archive may give in all.
  explicit ZipArchive(qint64 archiveBudget = kMaxArchiveBytes) : archiveBudget_(archiveBudget) {}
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
  // when it is missing, over maxBytes (or any limit above), needs another
  // password, is damaged or holds more than it declares. Refusals are logged.
  std::optional<QByteArray> Extract(const QString& relativePath, QString* error = nullptr,
                                    qint64 maxBytes = kMaxMemberSize) const;
  std::optional<QByteArray> ExtractIndex(int index, QString* error = nullptr,
                                         qint64 maxBytes = kMaxMemberSize) const;
  // Whether ExtractIndex would take the member within its limits and the
  // archive's budget, counted against the budget as if extracted; nothing is
  // inflated or logged. For bytes another reader of the same file inflated.
  bool Admits(int index, qint64 maxBytes = kMaxMemberSize) const;
  // Refusals are logged unless switched off (a reader working ahead of the
  // one whose log lines count).
  void SetRefusalsLogged(bool logged) { logRefusals_ = logged; }

  // Turns a stored or asked-for path into the archive's form ("\" to "/").
  static QString NormalPath(const QString& path);

 private:
  // Why the member may not be extracted, "" when it may; size: its declared
  // bytes, -1 when it cannot even be looked at; member: its stored name.
  QString Refusal(int index, qint64 maxBytes, qint64* size, QString* member) const;
  // Counts the member against the archive's budget, once.
  void Count(int index, qint64 size) const;

  bool logRefusals_ = true;
  zip* archive_ = nullptr;
  QByteArray password_;
  QByteArray bytes_;  // the archive opened from memory
  // The members inflated (or tried) since the archive was opened, and their
  // declared bytes: what counts against the archive's budget.
  qint64 archiveBudget_;
  mutable QSet<int> counted_;
  mutable qint64 countedBytes_ = 0;
};
