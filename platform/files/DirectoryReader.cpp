#include "platform/files/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// The kernel's record, as getdents64 writes it.
struct KernelEntry {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

bool statusOf(int at, const char* name, int flags, DirectoryReader::Status& status) {
  struct statx info {};
  if (::statx(at, name, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &info) != 0) return false;
  status.folder = S_ISDIR(info.stx_mode);
  status.regularFile = S_ISREG(info.stx_mode);
  status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  status.inode = ino_t(info.stx_ino);
  return true;
}
}  // namespace

DirectoryReader::~DirectoryReader() { Close(); }

bool DirectoryReader::Open(const char* path) {
  Close();
  fd_ = ::open(path, kOpenFlags);
  error_ = fd_ < 0 ? errno : 0;
  return fd_ >= 0;
}

bool DirectoryReader::OpenIn(const DirectoryReader& parent, const char* name) {
  Close();
  fd_ = ::openat(parent.fd_, name, kOpenFlags);
  error_ = fd_ < 0 ? errno : 0;
  return fd_ >= 0;
}

void DirectoryReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  own_.reset();
  filled_ = at_ = 0;
}

void DirectoryReader::LendBuffer(char* bytes, size_t size) noexcept {
  if (lent_ != nullptr && at_ < filled_) {
    // What is left unread of the last read is kept in a block of the reader's
    // own; without the memory for it the folder is let go, its listing cut
    // short, and says so.
    own_.reset(new (std::nothrow) char[lentSize_]);
    if (own_) {
      ownSize_ = lentSize_;
      std::memcpy(own_.get(), lent_, filled_);
    } else {
      Close();
      error_ = ENOMEM;
    }
    lent_ = nullptr;
    return;
  }
  if (at_ < filled_) return;  // the block of its own is read to its end first
  own_.reset();
  filled_ = at_ = 0;
  lent_ = bytes;
  lentSize_ = bytes != nullptr ? size : 0;
}

bool DirectoryReader::Identity(dev_t& device, ino_t& inode) {
  Status status;
  if (!statusOf(fd_, "", AT_EMPTY_PATH, status)) {
    error_ = errno;
    return false;
  }
  device = status.device;
  inode = status.inode;
  return true;
}

bool DirectoryReader::fill() {
  // Not cleared: the kernel writes what is read.
  if (lent_ == nullptr && !own_) {
    own_.reset(new char[kBufferBytes]);
    ownSize_ = kBufferBytes;
  }
  const long read = ::syscall(SYS_getdents64, fd_, buffer(), lent_ != nullptr ? lentSize_ : ownSize_);
  filled_ = read > 0 ? size_t(read) : 0;
  at_ = 0;
  if (read <= 0) {
    // A listing read to its end keeps its folder open, not its buffer.
    error_ = read < 0 ? errno : 0;
    own_.reset();
  }
  return read > 0;
}

bool DirectoryReader::Next(Entry& entry) {
  if (fd_ < 0) return false;
  if (at_ >= filled_ && !fill()) return false;
  const char* block = buffer();
  const auto* record = reinterpret_cast<const KernelEntry*>(block + at_);
  at_ += record->length;
  const char* name = block + (at_ - record->length) + offsetof(KernelEntry, name);
  entry.name = std::string_view(name, std::strlen(name));
  entry.type = record->type;
  return true;
}

bool DirectoryReader::StatusOf(const char* name, Status& status) const {
  return statusOf(fd_, name, 0, status);
}
