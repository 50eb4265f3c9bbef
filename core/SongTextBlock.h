#pragma once
// A run of UTF-8 texts one after another, shared by a reference count and
// never changed once made. A song holds two: the texts the songs of its folder
// mostly have in common, which they share, and those of its own. A song whose
// text changes is given a new block, so a thread that holds the old one reads
// it to the end undisturbed.

#include <QByteArrayView>
#include <atomic>
#include <span>

class SongTextBlock {
 public:
  // A block of the parts, held once: from the calling thread's huge-page slab
  // (HugePageSlabs) when inSlab and one can be had, else from the heap.
  static const SongTextBlock* Make(std::span<const QByteArrayView> parts, bool inSlab);

  SongTextBlock(const SongTextBlock&) = delete;
  SongTextBlock& operator=(const SongTextBlock&) = delete;

  void Hold() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Drops a hold; the last one frees the block.
  void Release() const noexcept;

  int Count() const noexcept { return count_; }
  QByteArrayView Part(int index) const noexcept {
    const quint32 start = index == 0 ? 0 : Ends()[index - 1];
    return QByteArrayView(Bytes() + start, qsizetype(Ends()[index] - start));
  }
  // Whether the block holds exactly these parts.
  bool Holds(std::span<const QByteArrayView> parts) const noexcept;

 private:
  explicit SongTextBlock(int count, bool inSlab) : count_(quint16(count)), inSlab_(inSlab) {}
  ~SongTextBlock() = default;
  // Where each part ends, then the bytes, right after the header.
  const quint32* Ends() const noexcept { return reinterpret_cast<const quint32*>(this + 1); }
  const char* Bytes() const noexcept { return reinterpret_cast<const char*>(Ends() + count_); }

  mutable std::atomic<quint32> refs_{1};
  quint16 count_;
  bool inSlab_;
};
