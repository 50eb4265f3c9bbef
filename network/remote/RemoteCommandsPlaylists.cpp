// The remote playlist commands: the saved playlists, their songs, and queuing
// a whole playlist, in order or shuffled.

#include <QDir>
#include <cstdlib>

#include "core/ProcessValues.h"
#include "library/TPlaylistManagerForm.h"
#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteCommands.h"
#include "network/remote/RemoteEventPump.h"
#include "network/remote/RemoteFields.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/RemoteTargets.h"
#include "platform/log/Log.h"

namespace {

const QString kPlaylistExtension = QStringLiteral(".qvp");

// Draws each song in turn from those left, as the venue's apps have always shuffled.
QList<TSongPtr> shuffled(QList<TSongPtr> source, unsigned seed) {
  std::srand(seed);
  QList<TSongPtr> order;
  order.reserve(source.size());
  for (qsizetype n = source.size(); n > 0; --n) {
    const qsizetype r = std::rand() % source.size();
    order.append(source.takeAt(r));
  }
  return order;
}

}  // namespace

QList<TSongPtr> RemoteCommands::PlaylistOfClient(const QString& name) {
  // The name becomes a file name: only what the playlist manager itself would save under.
  const QString fault = TPlaylistManagerForm::CheckPlaylistName(name);
  if (!fault.isEmpty()) {
    Log::message(QStringLiteral("Remote(%1) Playlist name refused <%2>: %3").arg(client_.Address(), name, fault));
    return {};
  }
  return targets_.GetPlaylist(name).value_or(QList<TSongPtr>());
}

RemoteCommands::Ending RemoteCommands::GetPlaylists(const RemoteFields& /*fields*/) {
  QDir folder(DATADIR + QStringLiteral("/playlists"));
  const QFileInfoList files =
      folder.entryInfoList({QLatin1Char('*') + kPlaylistExtension}, QDir::Files | QDir::NoSymLinks,
                           QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    if (!file.isFile()) continue;
    reply_.AddRow(file.fileName().chopped(kPlaylistExtension.size()) + QStringLiteral("\r\n"));
    RemoteEventPump::At(0);
  }
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetSongsInPlaylist(const RemoteFields& fields) {
  const QString& name = fields.At(1);
  reply_.AddRow(name + QStringLiteral("\r\n"));
  AddSongRows(PlaylistOfClient(name));
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::PlayAllInPlaylist(const RemoteFields& fields) {
  QList<TSongPtr> songs = PlaylistOfClient(fields.At(1));
  if (!songs.isEmpty() && fields.At(2) == QLatin1String("Shuffle")) songs = shuffled(songs, targets_.ShuffleSeed());
  targets_.AddSongsToQueue(songs);
  reply_.Status(QStringLiteral("Command done"));
  return Ending::Done;
}
