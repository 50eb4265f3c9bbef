// Streamed songs' covers: the cover cache asks under its own lock and is
// answered from the fetched pictures at once; the streaming thread fetches the
// ones asked for, holding no lock of the cover cache, and the GUI thread then
// lets the cache ask again.

#include <QBuffer>
#include <QImageReader>
#include <QElapsedTimer>

#include "core/CappedImage.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "platform/streaming/StreamingService.h"
#include "streaming/session/Image.h"
#include "streaming/session/Track.h"
#include "streaming/thread/QuivSpotifySession.h"
#include "streaming/thread/SpotifyThreadTargets.h"
#include "streaming/thread/TSpotifyThread.h"

namespace {

// The album's cover at the service's normal size.
constexpr int kStreamedCoverSize = 0;

// The decoder for the picture's first bytes; null when none knows them.
const char* PictureFormat(const QByteArray& bytes) {
  if (bytes.startsWith("GIF")) return "GIF";
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return "JPEG";
  if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0x89 && bytes.mid(1, 3) == "PNG") return "PNG";
  return nullptr;
}

}  // namespace

bool TSpotifyThread::LoadCover(const TSong& song, QImage& picture) {
  if (ApplicationClosing.load() || !loggedIn_.load()) return false;
  return covers_.Find(song.GetFileName(), picture);
}

void TSpotifyThread::FetchWaitingCovers() {
  while (!Stopping() && loggedIn_.load()) {
    const QString fileName = covers_.TakeWaiting();
    if (fileName.isEmpty()) return;
    FetchCover(fileName);
    covers_.FetchEnded();
  }
}

void TSpotifyThread::FetchCover(const QString& fileName) {
  std::unique_ptr<Spotify::Track> track = StartLoadingTrack(fileName.toUtf8());
  if (!track) return;
  std::unique_ptr<Spotify::Image> image;
  QByteArray bytes;
  QElapsedTimer clock;
  clock.start();
  const bool trackLoaded = WaitLoaded([&] { return !track->IsLoading(false); }, waits_.loadLimitMs);
  bool imageLoaded = false;
  if (trackLoaded) {
    {
      SessionLock lock(sessionMutex_);
      StreamingAlbum* album = service_.trackAlbum(track->GetHandle());
      const std::uint8_t* imageId = service_.albumCover(album, kStreamedCoverSize);
      if (imageId) {
        image.reset(session_->CreateImage());
        image->Load(imageId);
      }
    }
    // One limit for the whole fetch: the track's wait counts too.
    imageLoaded = image && WaitLoaded([&] { return !image->IsLoading(); }, waits_.loadLimitMs - clock.elapsed());
    if (imageLoaded) {
      SessionLock lock(sessionMutex_);
      std::size_t size = 0;
      const void* data = image->GetData(&size);
      if (data && size > 0) bytes = QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
  }
  {
    SessionLock lock(sessionMutex_);
    image.reset();
    track.reset();
  }
  if (!imageLoaded) {
    Log::message(QStringLiteral("Spotify: No cover art for <%1>").arg(fileName));
    return;
  }
  const char* format = PictureFormat(bytes);
  if (!format) {
    Log::error(QStringLiteral("Unable to load spotify cover art. Unknown format"));
    return;
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QImage picture = ReadCappedImage(reader, fileName);
  if (picture.isNull()) {
    Log::error(QStringLiteral("Unable to load spotify cover art <%1>: %2").arg(fileName, reader.errorString()));
    return;
  }
  covers_.Put(fileName, picture);
  QMetaObject::invokeMethod(
      this,
      [this, fileName] {
        if (targets_) targets_->StreamedCoverArrived(fileName);
      },
      Qt::QueuedConnection);
}
