/*
 * Decodes a list of pictures on one pooled thread and hands the results over through Take. Each
 * picture has a state kept under one mutex: Work moves it from waiting to decoding to done, and
 * Take marks it taken. Whoever first moves a picture out of waiting owns its decoding, so no entry
 * is decoded twice. The decoding itself runs outside the lock.
 */
#include "mainwindow/skin/SkinPicturesAhead.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

#include "core/CappedImage.h"
#include "core/FileSizeCaps.h"
#include "mainwindow/skin/SkinPicture.h"
#include "platform/zip/ZipArchive.h"

namespace {
enum class State : char { kWaiting, kDecoding, kDone, kTaken };
}

// Owned jointly by the object and the queued job, so the job can finish its picture after the
// object is gone.
struct SkinPicturesAhead::Shared {
  explicit Shared(std::vector<Picture> wanted)
      : pictures(std::move(wanted)), states(pictures.size(), State::kWaiting), decoded(pictures.size()) {}
  // Never changed once built, so both threads read it without the lock. It must stay declared
  // before states and decoded, whose lengths are taken from it.
  const std::vector<Picture> pictures;
  std::mutex mutex;
  std::condition_variable done;
  // Guarded by mutex:
  std::vector<State> states;
  std::vector<std::optional<QImage>> decoded;
  bool stop = false;
  int decodedByHelper = 0;
};

SkinPicturesAhead::SkinPicturesAhead(std::vector<Picture> pictures)
    : shared_(std::make_shared<Shared>(std::move(pictures))) {
  if (shared_->pictures.empty()) return;
  QThreadPool::globalInstance()->start([shared = shared_] { Work(*shared); });
}

SkinPicturesAhead::~SkinPicturesAhead() {
  // Does not wait for the helper: a job still queued sees stop at its first picture and returns.
  std::lock_guard lock(shared_->mutex);
  shared_->stop = true;
}

int SkinPicturesAhead::DecodedByHelper() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->decodedByHelper;
}

std::optional<QImage> SkinPicturesAhead::Take(const Picture& wanted) {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.mutex);
  for (size_t i = 0; i < shared.pictures.size(); ++i) {
    const Picture& picture = shared.pictures[i];
    // The bound is part of the match: a picture decoded for 1024 x 768 is not handed to a caller
    // asking for 1920 x 1080. Taken entries are passed over, so a picture listed twice can be
    // taken twice.
    if (shared.states[i] == State::kTaken || picture.name != wanted.name || picture.archive != wanted.archive ||
        picture.format != wanted.format || picture.bound != wanted.bound) {
      continue;
    }
    if (shared.states[i] == State::kWaiting) {
      shared.states[i] = State::kTaken;
      return std::nullopt;
    }
    // Waiting releases the mutex, which Work needs to store the result. A picture already done
    // returns at once.
    shared.done.wait(lock, [&] { return shared.states[i] == State::kDone; });
    shared.states[i] = State::kTaken;
    std::optional<QImage> image = std::move(shared.decoded[i]);
    // A moved-from optional still holds a value, so the slot is emptied explicitly.
    shared.decoded[i].reset();
    return image;
  }
  return std::nullopt;
}

void SkinPicturesAhead::Work(Shared& shared) {
  // One reader for each archive, kept for the whole job so that the pictures of one archive share
  // a single opening. A failed opening leaves a null entry, and the next picture of that archive
  // tries again.
  std::map<QString, std::unique_ptr<ZipArchive>> readers;
  for (size_t i = 0; i < shared.pictures.size(); ++i) {
    {
      std::lock_guard lock(shared.mutex);
      if (shared.stop) return;
      if (shared.states[i] != State::kWaiting) continue;
      shared.states[i] = State::kDecoding;
    }
    const Picture& picture = shared.pictures[i];
    std::optional<QImage> image;
    try {
      std::unique_ptr<ZipArchive>& reader = readers[picture.archive];
      if (!reader) {
        reader = std::make_unique<ZipArchive>();
        reader->SetRefusalsLogged(false);
        if (!reader->Open(picture.archive)) reader.reset();
      }
      if (reader) image = Decode(*reader, picture);
    } catch (const std::exception&) {
      // A failed decode still goes on to the done state below; otherwise a Take waiting for this
      // picture would never wake.
      image.reset();
    }
    {
      std::lock_guard lock(shared.mutex);
      if (image) ++shared.decodedByHelper;
      shared.decoded[i] = std::move(image);
      shared.states[i] = State::kDone;
    }
    shared.done.notify_all();
  }
}

std::optional<QImage> SkinPicturesAhead::Decode(ZipArchive& reader, const Picture& picture) {
  // An encrypted member takes the skin's password, and its reading a log line.
  const int index = reader.FindPath(picture.name);
  if (index < 0 || reader.IsEncrypted(index)) return std::nullopt;
  const std::optional<QByteArray> bytes = reader.ExtractIndex(index, nullptr, FileSizeCaps::kPicture);
  if (!bytes) return std::nullopt;
  // A picture that would be scaled down or refused has something to log.
  QBuffer buffer;
  buffer.setData(*bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader probe(&buffer, picture.format.toLower());
  const QSize declared = probe.size();
  // The smaller limit counts on each side. With a bound of 1920 x 1080, a picture of 1920 x 1081
  // is left to the caller.
  const QSize bound = picture.bound.boundedTo(QSize(kMaxCoverSide, kMaxCoverSide));
  if (!declared.isValid() || declared.width() > bound.width() || declared.height() > bound.height()) {
    return std::nullopt;
  }
  QImage image = DecodeSkinPicture(*bytes, picture.format.isEmpty() ? nullptr : picture.format.constData(),
                                   picture.bound, picture.name);
  if (image.isNull()) return std::nullopt;
  return image;
}
