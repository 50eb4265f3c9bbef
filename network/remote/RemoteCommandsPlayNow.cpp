// The remote commands that play a song at once or next, and the now-playing cover.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <mutex>

#include "core/ProcessValues.h"
#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteCommands.h"
#include "network/remote/RemoteFields.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/RemoteTargets.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

// The size the phone apps show the cover at.
constexpr int kRemoteCoverSide = 270;

}  // namespace

// A path found nowhere gets the same answer AddToQueue gives, so the client can tell.
RemoteCommands::Ending RemoteCommands::PlaySongNow(const RemoteFields& fields) {
  const TSongPtr song = FindSongOrQueued(fields.Last());
  if (!song) {
    reply_.Status(QStringLiteral("Error: Song not found!"));
    return Ending::Done;
  }
  // Its queue entry goes first, so the song is not left waiting there while it already plays.
  if (targets_.IsSongInQueue(song)) targets_.RemoveFromQueue(song);
  targets_.PlayRightAway(song);
  reply_.Status(QStringLiteral("Command done"));
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::PlayAsNextSong(const RemoteFields& fields) {
  const TSongPtr song = FindSongOrQueued(fields.Last());
  if (!song) {
    reply_.Status(QStringLiteral("Error: Song not found!"));
    return Ending::Done;
  }
  // The song may come from the library or the client's results, so this is also called for one
  // that is not queued yet.
  targets_.MoveSongToTop(song);
  reply_.Status(QStringLiteral("Command done"));
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetNowPlayingCover(const RemoteFields& /*fields*/) {
  // Declared outside the block below, so the song lock is released before the file is written and
  // the bytes are sent.
  QByteArray jpeg;
  {
    std::lock_guard songLock(targets_.SongLock());
    const TSongPtr song = targets_.CurrentSong();
    // Without a song, or without a cover further down, the client gets just the echo line and
    // ";DONE;".
    if (!song) return Ending::Done;
    const QImage cover = targets_.CoverOf(song);
    if (cover.isNull()) return Ending::Done;
    QImage small(kRemoteCoverSide, kRemoteCoverSide, QImage::Format_RGB32);
    // The image has no alpha channel, so transparent parts of a cover come out black.
    small.fill(Qt::black);
    {
      QPainter painter(&small);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      // Stretches the cover to the square without keeping its proportions: 600x300 becomes
      // 270x270. The painter's block ends before the image is saved.
      painter.drawImage(QRect(0, 0, kRemoteCoverSide, kRemoteCoverSide), cover);
    }
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPG");
  }
  const QString file = DATADIR + QStringLiteral("/iphoneCover.jpg");
  QString reason;
  // A failed save is only logged; the client is sent the bytes in memory, not the file.
  if (!SavedFile::Save(file, jpeg, &reason)) Log::message(SavedFile::FailureText(file, reason));
  Log::message(QStringLiteral("Remote(%1) Sending buffer of size=<%2>").arg(client_.Address()).arg(jpeg.size()));
  // The image bypasses the reply's buffer, so anything waiting there has to go out first to keep
  // the order.
  reply_.Flush();
  client_.Send(jpeg);
  return Ending::Done;
}
