// The remote searches: the library's "All" songs at once, the streaming
// service's later, pushed to the client that asked.

#include <algorithm>

#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteCommands.h"
#include "network/remote/RemoteFields.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/RemoteTargets.h"
#include "network/remote/SpotifyResultSorter.h"
#include "network/remote/TitleSorter.h"

namespace {

// The streaming service reads no longer search texts.
constexpr qsizetype kMaxStreamingSearchChars = 999;

}  // namespace

RemoteCommands::Ending RemoteCommands::Search(const RemoteFields& fields) {
  const QString& text = fields.At(1);
  if (text.toLower().startsWith(QLatin1String("s "))) {
    // Started: the reply is the echo line alone; the rows come later as a push.
    if (targets_.StartStreamingSearch(client_.Address(), text.mid(2, kMaxStreamingSearchChars)))
      return Ending::Complete;
    return Ending::Done;
  }
  QList<TSongPtr> songs = targets_.FindSongsMatching(text);
  std::stable_sort(songs.begin(), songs.end(), TitleSorter());
  AddSongRows(songs);
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::SpotifySearchResultReady(const RemoteFields& /*fields*/) {
  QList<TSongPtr> songs = targets_.ClientResults(client_.Address());
  std::stable_sort(songs.begin(), songs.end(), SpotifyResultSorter());
  AddSongRows(songs);
  return Ending::Done;
}
