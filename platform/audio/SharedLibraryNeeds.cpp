/*
 * Finds out which libraries an ELF file asks for and turns a list of library names into an opening
 * order. LeavesFirst looks each name up in the given folders, reads the needs of the file it finds
 * and visits those before it adds the name itself. Read goes from the program headers to the
 * dynamic table and from there to the string table that holds the names. A file that fails a check
 * yields an empty list, so the ordering treats it as needing nothing.
 */
#include "platform/audio/SharedLibraryNeeds.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/files/RegularFile.h"

namespace SharedLibraryNeeds {

namespace {

// Caps on what is read from a file anyone could have put in a library folder.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
constexpr int kMaxProgramHeaders = 512;
// At 16 bytes an entry this admits 16384 dynamic entries.
constexpr quint64 kMaxDynamicBytes = 256 * 1024;
constexpr quint64 kMaxStringBytes = 4 * 1024 * 1024;
// Bounds the walk over a folder of files that need each other without end.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxNames = 4096;

// pread may return fewer bytes than asked for, so the loop goes on from where it stopped. End of
// file counts as failure: true means the whole buffer was filled.
bool readAt(int fd, void* into, quint64 bytes, quint64 offset) {
  quint64 done = 0;
  while (done < bytes) {
    const ssize_t got = ::pread(fd, static_cast<char*>(into) + done, bytes - done, off_t(offset + done));
    if (got <= 0) return false;
    done += quint64(got);
  }
  return true;
}

bool nativeElf64(const Elf64_Ehdr& header) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr unsigned char kOrder = ELFDATA2LSB;
#else
  constexpr unsigned char kOrder = ELFDATA2MSB;
#endif
  // The program headers are read straight into an array of Elf64_Phdr, so a different entry size
  // in the file would misplace every field.
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
         header.e_ident[EI_DATA] == kOrder && header.e_phentsize == sizeof(Elf64_Phdr) &&
         header.e_phnum > 0 && header.e_phnum <= kMaxProgramHeaders;
}

// The file offset of a loaded address, or false when no loaded segment holds it.
bool fileOffset(const std::vector<Elf64_Phdr>& segments, quint64 address, quint64& offset) {
  for (const Elf64_Phdr& segment : segments) {
    // The first comparison keeps the unsigned subtraction from wrapping. p_filesz is the limit
    // because memory beyond it has no bytes in the file. With p_vaddr 0x2000 and p_offset 0x1000,
    // address 0x2340 lies at offset 0x1340.
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
        address - segment.p_vaddr < segment.p_filesz) {
      offset = segment.p_offset + (address - segment.p_vaddr);
      return true;
    }
  }
  return false;
}

std::vector<std::string> readNeeds(int fd, quint64 size) {
  Elf64_Ehdr header{};
  if (!readAt(fd, &header, sizeof header, 0) || !nativeElf64(header)) return {};
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff)) return {};
  const Elf64_Phdr* dynamicSegment = nullptr;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type == PT_DYNAMIC) dynamicSegment = &segment;
  }
  if (dynamicSegment == nullptr || dynamicSegment->p_filesz > kMaxDynamicBytes ||
      dynamicSegment->p_offset > size)
    return {};
  std::vector<Elf64_Dyn> entries(dynamicSegment->p_filesz / sizeof(Elf64_Dyn));
  if (!readAt(fd, entries.data(), entries.size() * sizeof(Elf64_Dyn), dynamicSegment->p_offset)) return {};
  // DT_NEEDED values are offsets into the string table, whose own entry may come later, so they
  // are collected first and turned into names after the loop.
  std::vector<quint64> needed;
  quint64 stringsAddress = 0;
  quint64 stringsSize = 0;
  for (const Elf64_Dyn& entry : entries) {
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_STRTAB) stringsAddress = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) stringsSize = entry.d_un.d_val;
  }
  quint64 stringsOffset = 0;
  if (needed.empty() || stringsSize == 0 || stringsSize > kMaxStringBytes ||
      !fileOffset(segments, stringsAddress, stringsOffset) || stringsOffset > size)
    return {};
  QByteArray strings(qsizetype(stringsSize), '\0');
  if (!readAt(fd, strings.data(), stringsSize, stringsOffset)) return {};
  std::vector<std::string> names;
  for (const quint64 at : needed) {
    if (at >= stringsSize) return {};
    const char* name = strings.constData() + at;
    const size_t length = ::strnlen(name, size_t(stringsSize - at));
    // strnlen stops at the table's end when no terminator is found: in a table of 10 bytes, a name
    // at 7 without one has length 3, and 7 + 3 reaches the size. One bad name discards the whole
    // list.
    if (at + length >= stringsSize || length == 0) return {};
    names.emplace_back(name, length);
  }
  return names;
}

QString find(const std::string& name, const QStringList& folders) {
  const QString file = QFile::decodeName(QByteArray::fromStdString(name));
  // A name with a slash is already a path and is not searched for.
  if (file.contains(QLatin1Char('/'))) return file;
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + file;
    if (RegularFile::IsRegular(path)) return path;
  }
  return QString();
}

}  // namespace

std::vector<std::string> Read(const QString& path) {
  int fd = -1;
  qint64 size = 0;
  if (!RegularFile::Open(path, kMaxFileBytes, fd, size).read()) return {};
  std::vector<std::string> names = readNeeds(fd, quint64(size));
  ::close(fd);
  return names;
}

std::vector<std::string> LeavesFirst(const std::vector<std::string>& names, const QStringList& folders) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  auto visit = [&](auto& self, const std::string& name, int depth) -> void {
    // The insert comes last, so a name refused for its depth is not marked as seen and can still
    // be visited by a shorter way. Marking before the descent ends cycles: if A needs B and B
    // needs A, the order is B, A.
    if (depth > kMaxDepth || seen.size() >= kMaxNames || !seen.insert(name).second) return;
    const QString path = find(name, folders);
    if (!path.isEmpty()) {
      for (const std::string& need : Read(path)) self(self, need, depth + 1);
    }
    order.push_back(name);
  };
  for (const std::string& name : names) visit(visit, name, 0);
  return order;
}

QStringList SystemFolders() {
  QStringList folders;
  const QString searched = qEnvironmentVariable("LD_LIBRARY_PATH");
  for (const QString& folder : searched.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << folder;
  Dl_info info{};
  // The folder is taken from wherever the running process has fclose loaded from.
  if (::dladdr(reinterpret_cast<void*>(&std::fclose), &info) != 0 && info.dli_fname != nullptr) {
    const QString libc = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    folders << libc;
    const QString usr = QStringLiteral("/usr");
    // /usr/lib64 gives /lib64 as its twin, and /lib64 gives /usr/lib64.
    folders << (libc.startsWith(usr + QLatin1Char('/')) ? libc.mid(usr.size()) : usr + libc);
  }
  folders.removeDuplicates();
  return folders;
}

}  // namespace SharedLibraryNeeds
