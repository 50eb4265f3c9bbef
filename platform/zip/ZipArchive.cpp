/*
 * Reads members of a zip archive, from a file or from memory, through libzip and limits how much
 * data they may give. Open() or OpenBytes() closes what was open before and starts a fresh byte
 * count; the Find methods turn names into the indexes that the other calls take. Extract() leads
 * to ExtractIndex(), which asks Refusal() to judge the declared size, charges it with Count() and
 * then inflates the member and checks it against its declaration. Admits() makes the same
 * judgement and charge without reading any data.
 */
#include "platform/zip/ZipArchive.h"

#include <zip.h>

#include <QFileInfo>
#include <algorithm>

#include "platform/log/Log.h"

namespace {

QString zipErrorText(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

// Whether inflating size bytes out of compressed ones is beyond what any real
// picture or text gives.
bool absurdRatio(zip_uint64_t size, zip_uint64_t compressed) {
  if (size <= static_cast<zip_uint64_t>(ZipArchive::kRatioFreeSize)) return false;
  // The zero test comes first to keep the division from failing. The division rounds down, and a
  // ratio that just reaches the maximum is already refused.
  return compressed == 0 || size / compressed >= static_cast<zip_uint64_t>(ZipArchive::kMaxCompressionRatio);
}

}  // namespace

ZipArchive::~ZipArchive() { Close(); }

void ZipArchive::Close() {
  // Discarding closes the archive without writing. It must come before bytes_ is cleared, because
  // an archive opened from memory still reads from that buffer.
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
  bytes_.clear();
  counted_.clear();
  countedBytes_ = 0;
}

bool ZipArchive::OpenBytes(const QByteArray& bytes, QString* error) {
  Close();
  // libzip does not copy the buffer it is given, and the 0 below tells it not to free it either,
  // so bytes_ has to hold the data for as long as the archive is open.
  bytes_ = bytes;
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* source =
      zip_source_buffer_create(bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &zerror);
  zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror) : nullptr;
  if (!opened) {
    if (error)
      *error = QStringLiteral("Not a readable zip archive (") +
               QString::fromUtf8(zip_error_strerror(&zerror)) + QLatin1Char(')');
    // The archive takes over the source only when opening succeeds; after a failure it is still
    // ours to free.
    if (source) zip_source_free(source);
    zip_error_fini(&zerror);
    bytes_.clear();
    return false;
  }
  zip_error_fini(&zerror);
  archive_ = opened;
  return true;
}

// Lets callers ask with Windows separators: "art\cover.png" becomes "art/cover.png". Names stored
// in the archive are not changed.
QString ZipArchive::NormalPath(const QString& path) {
  QString normal = path;
  normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return normal;
}

bool ZipArchive::Open(const QString& path, QString* error) {
  Close();
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const QFileInfo info(path);
  if (!info.exists()) return fail(QStringLiteral("No such file: ") + path);
  if (!info.isFile()) return fail(QStringLiteral("Not a regular file: ") + path);
  int code = 0;
  zip_t* opened = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!opened) {
    // zip_open() reports a bare code, which has to be wrapped in a zip_error_t to get its text.
    zip_error_t zerror;
    zip_error_init_with_code(&zerror, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    return fail(QStringLiteral("Not a readable zip archive (") + text + QStringLiteral("): ") + path);
  }
  archive_ = opened;
  return true;
}

QStringList ZipArchive::MemberNames() const {
  QStringList names;
  if (!archive_) return names;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    // A name that cannot be read becomes an empty string rather than being skipped, so a position
    // in the list stays equal to the member's index.
    names << (name ? QString::fromUtf8(name) : QString());
  }
  return names;
}

QStringList ZipArchive::FileNames() const {
  QStringList names = MemberNames();
  // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name. A folder entry such as
  // "art/" becomes empty but keeps its place.
  for (QString& name : names) name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  return names;
}

// Ignores folders on both sides as well as case: "Art/Cover.PNG" is looked up as "Cover.PNG" and
// can match "images/cover.png". A name that ends in a slash leaves nothing to look for and gives
// -1.
int ZipArchive::FindFileName(const QString& name) const {
  if (!archive_) return -1;
  const QString normal = NormalPath(name);
  const QByteArray fileName = normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1).toUtf8();
  if (fileName.isEmpty()) return -1;
  const zip_int64_t index = zip_name_locate(archive_, fileName.constData(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
  return index < 0 ? -1 : static_cast<int>(index);
}

int ZipArchive::FindPath(const QString& relativePath) const {
  if (!archive_) return -1;
  const QByteArray path = NormalPath(relativePath).toUtf8();
  if (path.isEmpty()) return -1;
  const zip_int64_t index = zip_name_locate(archive_, path.constData(), ZIP_FL_NOCASE);
  return index < 0 ? -1 : static_cast<int>(index);
}

// False also covers a member whose encryption cannot be determined, so it is no proof that the
// member is readable without a password.
bool ZipArchive::IsEncrypted(int index) const {
  if (!archive_ || index < 0) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return false;
  return (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

std::optional<QByteArray> ZipArchive::Extract(const QString& relativePath, QString* error,
                                              qint64 maxBytes) const {
  const int index = FindPath(relativePath);
  if (index < 0) {
    if (error) *error = QStringLiteral("No member ") + relativePath;
    return std::nullopt;
  }
  return ExtractIndex(index, error, maxBytes);
}

// Returns the reason a member may not be extracted, or an empty string when it may. It judges by
// the declared sizes alone, before anything is inflated, and charges nothing itself.
QString ZipArchive::Refusal(int index, qint64 maxBytes, qint64* size, QString* member) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
    *size = -1;
    return QStringLiteral("Unreadable member: ") + zipErrorText(archive_);
  }
  *size = static_cast<qint64>(stat.size);
  const QString name = QString::fromUtf8(stat.name ? stat.name : "");
  *member = name;
  // A caller can lower the limit but not raise it above kMaxMemberSize.
  const qint64 limit = std::min(maxBytes, kMaxMemberSize);
  if (stat.size > static_cast<zip_uint64_t>(limit)) {
    return QStringLiteral("Zip: refused member <%1> of %2 bytes (limit %3)")
        .arg(name)
        .arg(static_cast<qulonglong>(stat.size))
        .arg(limit);
  }
  if (absurdRatio(stat.size, stat.comp_size)) {
    return QStringLiteral("Zip: refused member <%1>: %2 bytes from %3 compressed, beyond %4:1")
        .arg(name)
        .arg(static_cast<qulonglong>(stat.size))
        .arg(static_cast<qulonglong>(stat.comp_size))
        .arg(kMaxCompressionRatio);
  }
  // A member is charged once, however often it is read. With a budget of 100 and 60 already given,
  // a new member of 50 is refused and one of 40 fits exactly, while a counted one passes again.
  if (!counted_.contains(index) && countedBytes_ + *size > archiveBudget_) {
    return QStringLiteral("Zip: refused member <%1> of %2 bytes: the archive has given %3 of its %4 bytes")
        .arg(name)
        .arg(*size)
        .arg(countedBytes_)
        .arg(archiveBudget_);
  }
  return {};
}

void ZipArchive::Count(int index, qint64 size) const {
  if (counted_.contains(index)) return;
  counted_.insert(index);
  countedBytes_ += size;
}

// An admitted member is charged here, so a later ExtractIndex() of it does not count it a second
// time. A refusal is neither logged nor explained.
bool ZipArchive::Admits(int index, qint64 maxBytes) const {
  if (!archive_ || index < 0) return false;
  qint64 size = 0;
  QString name;
  if (!Refusal(index, maxBytes, &size, &name).isEmpty()) return false;
  Count(index, size);
  return true;
}

std::optional<QByteArray> ZipArchive::ExtractIndex(int index, QString* error, qint64 maxBytes) const {
  auto fail = [error](const QString& text) -> std::optional<QByteArray> {
    if (error) *error = text;
    return std::nullopt;
  };
  auto refuse = [this, &fail](const QString& text) {
    if (logRefusals_) Log::error(text);
    return fail(text);
  };
  if (!archive_ || index < 0) return fail(QStringLiteral("No archive open"));
  qint64 size = 0;
  QString name;
  const QString refusal = Refusal(index, maxBytes, &size, &name);
  if (size < 0) return fail(refusal);
  if (!refusal.isEmpty()) return refuse(refusal);
  // Charged before the member is opened, so one that turns out damaged has still used its share of
  // the budget.
  Count(index, size);
  const char* password = password_.isEmpty() ? nullptr : password_.constData();
  zip_file_t* file = zip_fopen_index_encrypted(archive_, static_cast<zip_uint64_t>(index), 0, password);
  if (!file)
    return fail(QStringLiteral("Unable to open member <") + name + QStringLiteral(">: ") +
                zipErrorText(archive_));
  // Left uninitialised because the loop overwrites it; a short read ends in an error below and the
  // buffer is not returned.
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  qint64 done = 0;
  // One zip_fread() may give less than asked, so this repeats until the declared size is reached,
  // the data ends or an error occurs. An empty member skips the loop and still gets the check at
  // its end.
  while (done < bytes.size()) {
    const zip_int64_t got =
        zip_fread(file, bytes.data() + done, static_cast<zip_uint64_t>(bytes.size() - done));
    if (got <= 0) break;
    done += got;
  }
  // Reading on to the member's end is where its check sum is compared: a
  // member that fails it, or holds more than its directory says, is damaged.
  // One byte past the declared size is all that is ever read of a member
  // that lies about its size. (Old zip encryption lets a wrong password past
  // its first check now and then; the check sum is what finds it out.)
  char extra = 0;
  const zip_int64_t beyond = done == bytes.size() ? zip_fread(file, &extra, 1) : 0;
  // Copied now, because zip_fclose() frees the handle that owns the text.
  const QString fileError = QString::fromUtf8(zip_file_strerror(file));
  zip_fclose(file);
  if (beyond > 0) {
    return refuse(QStringLiteral("Zip: refused member <%1>: it holds more than the %2 bytes it declares")
                      .arg(name)
                      .arg(size));
  }
  // Covers data that ended early and, with beyond below 0, an error at the member's end such as a
  // wrong check sum.
  if (done != bytes.size() || beyond != 0) {
    return fail(QStringLiteral("Damaged member <") + name + QStringLiteral(">: ") + fileError);
  }
  return bytes;
}
