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
    const quint32 start = index == 0 ? 0 : End(index - 1);
    return QByteArrayView(Bytes() + start, qsizetype(End(index) - start));
  }
  // Whether the block holds exactly these parts.
  bool Holds(std::span<const QByteArrayView> parts) const noexcept;

 private:
  SongTextBlock(int count, bool inSlab, bool narrow)
      : count_(quint16(count)), inSlab_(inSlab), narrow_(narrow) {}
  ~SongTextBlock() = default;
  // Where each part ends, then the bytes, right after the header. The ends
  // take two bytes each where the bytes are few, as a song's mostly are.
  quint32 End(int index) const noexcept {
    return narrow_ ? reinterpret_cast<const quint16*>(this + 1)[index]
                   : reinterpret_cast<const quint32*>(this + 1)[index];
  }
  const char* Bytes() const noexcept {
    return reinterpret_cast<const char*>(this + 1) + count_ * (narrow_ ? sizeof(quint16) : sizeof(quint32));
  }

  mutable std::atomic<quint32> refs_{1};
  quint16 count_;
  bool inSlab_;
  bool narrow_;
};
