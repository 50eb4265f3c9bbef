#pragma once
// Skin and icon pictures decoded on a helper thread ahead of the window's
// thread, which reads them one after another while it builds itself (while
// the library is parsed on the other cores). The window's thread still reads
// each picture in its own order and writes every log line itself: it takes a
// picture from here when the helper has decoded it cleanly, and reads one the
// helper has not begun (or could not decode without a word to say) itself.
// The helper reads the archives through readers of its own, which never log.
// It is a pooled thread: one already there, not another thread with its own
// share of the heap.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class ZipArchive;

class SkinPicturesAhead {
 public:
  struct Picture {
    QString name;     // the member as the reader asks for it
    QString archive;  // the archive file that holds it
    QByteArray format;  // as QImageReader names it; empty to guess
    QSize bound;        // decoded no larger than this
  };

  // Starts the helper on pictures, in their order; until a pooled thread is
  // free, every picture is left to the caller.
  explicit SkinPicturesAhead(std::vector<Picture> pictures);
  // The helper stops after the picture it is decoding (which it holds on to).
  ~SkinPicturesAhead();
  SkinPicturesAhead(const SkinPicturesAhead&) = delete;
  SkinPicturesAhead& operator=(const SkinPicturesAhead&) = delete;

  // The picture decoded ahead, waiting for the helper while it decodes it;
  // nullopt when it is none of those asked for, the helper has not begun it
  // (it is then the caller's), or it did not decode cleanly: not extracted,
  // encrypted, larger than its bound, or no picture.
  std::optional<QImage> Take(const Picture& wanted);

  // The pictures the helper decoded, for the tests.
  int DecodedByHelper() const;

 private:
  struct Shared;  // held by the helper too
  static void Work(Shared& shared);
  // The picture's bytes through reader and its decode, or nullopt.
  static std::optional<QImage> Decode(ZipArchive& reader, const Picture& picture);

  std::shared_ptr<Shared> shared_;
};
