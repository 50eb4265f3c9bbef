#include "library/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "library/LibraryFile.h"

namespace {
FolderListing::Kind kindOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return FolderListing::Kind::Folder;
  if (S_ISREG(info.st_mode)) return FolderListing::Kind::RegularFile;
  return FolderListing::Kind::Other;
}
}  // namespace

bool FolderListing::List(const QString& folder) {
  entries_.clear();
  badNames_.clear();
  error_.clear();
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const int dirFd = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) {
        // A listing cut short would make the files after the cut look deleted.
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::closedir(dir);
        entries_.clear();
        badNames_.clear();
        return false;
      }
      break;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const qsizetype length = qsizetype(std::strlen(name));
    if (!LibraryFile::IsValidUtf8(name, length)) {
      badNames_.emplace_back(name, length);
      continue;
    }
    Entry item;
    item.name = QString::fromUtf8(name, length);
    struct stat info {};
    switch (entry->d_type) {
      case DT_REG:
        item.kind = Kind::RegularFile;
        break;
      case DT_DIR:
      case DT_LNK:
      case DT_UNKNOWN:
        // Folders need their identity, links and unknowns what they lead to.
        if (::fstatat(dirFd, name, &info, 0) != 0) {
          item.kind = Kind::Dangling;
        } else {
          item.kind = kindOf(info);
          item.device = info.st_dev;
          item.inode = info.st_ino;
        }
        break;
      default:
        item.kind = Kind::Other;  // FIFOs, sockets, devices
    }
    entries_.push_back(std::move(item));
  }
  ::closedir(dir);
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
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
