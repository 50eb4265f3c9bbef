#include "library/FolderListing.h"

#include <dirent.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "library/LibraryFile.h"
#include "platform/files/DirectoryReader.h"

namespace {
// Appends a valid UTF-8 name; most are ASCII, widened in place.
void appendName(QString& names, std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
      return;
    }
  }
  const qsizetype at = names.size();
  names.resize(at + qsizetype(name.size()));
  QChar* out = names.data() + at;
  for (const char c : name) *out++ = QLatin1Char(c);
}
}  // namespace

FolderListing::FolderListing() = default;
FolderListing::~FolderListing() = default;
FolderListing::FolderListing(FolderListing&&) noexcept = default;
FolderListing& FolderListing::operator=(FolderListing&&) noexcept = default;

bool FolderListing::List(const QString& folder) {
  reader_ = std::make_unique<DirectoryReader>();
  reader_->Open(QFile::encodeName(folder).constData());
  return readAll();
}

bool FolderListing::ListIn(const FolderListing& parent, QStringView name) {
  reader_ = std::make_unique<DirectoryReader>();
  if (parent.reader_) reader_->OpenIn(*parent.reader_, name.toUtf8().constData());
  return readAll();
}

void FolderListing::Release() { reader_.reset(); }

bool FolderListing::readAll() {
  names_.clear();
  entries_.clear();
  badNames_.clear();
  error_.clear();
  DirectoryReader& reader = *reader_;
  const auto failed = [this] {
    // A listing cut short would make the files after the cut look deleted.
    // A parent already let go leaves nothing to open the folder in.
    error_ = QString::fromLocal8Bit(std::strerror(reader_->Error() != 0 ? reader_->Error() : EBADF));
    names_.clear();
    entries_.clear();
    badNames_.clear();
    reader_.reset();
    return false;
  };
  if (!reader.IsOpen() || !reader.Identity(device_, inode_)) return failed();
  // The kernel writes the entries into the thread's own block, lent for this
  // listing only: a fresh block a folder cost page faults as the heap grew
  // and shrank again.
  thread_local std::unique_ptr<char[]> block;
  if (!block) block.reset(new char[DirectoryReader::kBufferBytes]);
  struct Lent {
    std::unique_ptr<DirectoryReader>& reader;  // let go of when the listing fails
    ~Lent() {
      if (reader) reader->LendBuffer(nullptr, 0);
    }
  } lent{reader_};
  reader.LendBuffer(block.get(), DirectoryReader::kBufferBytes);
  // The names and the entries are gathered in the thread's own scratch and
  // copied out in one allocation each, of their size: a walk lists thousands
  // of folders, mostly small ones, and every fresh 4 KB costs a page fault.
  thread_local QString spelled;
  thread_local std::vector<std::pair<qsizetype, qsizetype>> places;  // in spelled
  thread_local std::vector<Entry> gathered;
  spelled.resize(0);
  places.clear();
  gathered.clear();
  DirectoryReader::Entry entry;
  while (reader.Next(entry)) {
    const std::string_view name = entry.name;
    if (name == "." || name == "..") continue;
    const qsizetype length = qsizetype(name.size());
    if (!LibraryFile::IsValidUtf8(name.data(), length)) {
      badNames_.emplace_back(name.data(), length);
      continue;
    }
    const qsizetype at = spelled.size();
    appendName(spelled, name);
    places.emplace_back(at, spelled.size() - at);
    Entry item;
    switch (entry.type) {
      case DT_REG:
        item.kind = Kind::RegularFile;
        break;
      case DT_DIR:
        item.kind = Kind::Folder;
        break;
      case DT_LNK:
      case DT_UNKNOWN: {
        // Links and unknowns are what they lead to.
        DirectoryReader::Status status;
        if (!reader.StatusOf(name.data(), status)) {
          item.kind = Kind::Dangling;
        } else {
          item.kind = status.folder ? Kind::Folder : status.regularFile ? Kind::RegularFile : Kind::Other;
        }
        break;
      }
      default:
        item.kind = Kind::Other;  // FIFOs, sockets, devices
    }
    gathered.push_back(item);
  }
  if (reader.Error() != 0) return failed();
  if (!spelled.isEmpty()) names_ = QString(spelled.constData(), spelled.size());
  entries_.assign(gathered.begin(), gathered.end());
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].name = QStringView(names_.constData() + places[i].first, places[i].second);
  }
  // A huge folder's scratch is not kept for the thread's life.
  constexpr size_t kKeptScratch = 4096;
  if (gathered.capacity() > kKeptScratch) {
    gathered = {};
    places = {};
  }
  if (spelled.capacity() > qsizetype(kKeptScratch) * 16) spelled = QString();
  // By UTF-16 code units, as QString compares, inline: names are short.
  const auto units = [](QStringView text) { return std::u16string_view(text.utf16(), size_t(text.size())); };
  std::sort(entries_.begin(), entries_.end(),
            [&units](const Entry& a, const Entry& b) { return units(a.name) < units(b.name); });
  return true;
}

QString FolderListing::Escaped(const QByteArray& bytes) {
  QString text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += QLatin1Char(char(byte));
    } else {
      text += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
  }
  return text;
}
