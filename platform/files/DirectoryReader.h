#pragma once
// One folder read straight from the kernel, for walks over large libraries:
// opened by its path or by its name inside an open parent (the path is not
// looked up again from the root), its own device and inode from the open
// descriptor, and its entries by getdents64 in large blocks. Nothing is
// opened but folders; an entry's status is asked (statx, links followed) only
// where its type needs it.

#include <sys/types.h>

#include <memory>
#include <string_view>

class DirectoryReader {
 public:
  struct Entry {
    std::string_view name;   // ends with a 0 byte; valid until the next call of Next
    unsigned char type = 0;  // DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, ...
  };
  struct Status {
    bool folder = false;
    bool regularFile = false;
    dev_t device = 0;
    ino_t inode = 0;
  };

  DirectoryReader() = default;
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  // False with Error() (an errno value) set when the folder cannot be opened.
  bool Open(const char* path);
  bool OpenIn(const DirectoryReader& parent, const char* name);
  bool IsOpen() const { return fd_ >= 0; }
  // Lets go of the folder; its entries are no longer read.
  void Close();

  // Entries are read into bytes (size bytes, the caller's, room for the
  // longest entry) from here on, until it is taken back with nullptr;
  // without one the reader allocates its own. A walk lists its folders one
  // after another on each thread: one block a thread spares it a fresh
  // allocation, and its page faults, a folder.
  void LendBuffer(char* bytes, size_t size) noexcept;
  // Most folders of a library come whole in one read of this size.
  static constexpr size_t kBufferBytes = 32 * 1024;

  // The folder's own identity.
  bool Identity(dev_t& device, ino_t& inode);
  // The next entry, "." and ".." included. False at the end, or with Error()
  // set when the listing was cut short.
  bool Next(Entry& entry);
  // What the entry name of this folder is, links followed; false when it
  // leads nowhere.
  bool StatusOf(const char* name, Status& status) const;
  int Error() const { return error_; }

 private:
  bool fill();
  char* buffer() const { return lent_ != nullptr ? lent_ : own_.get(); }

  int fd_ = -1;
  int error_ = 0;
  std::unique_ptr<char[]> own_;
  size_t ownSize_ = 0;
  char* lent_ = nullptr;
  size_t lentSize_ = 0;
  size_t filled_ = 0;
  size_t at_ = 0;
};
