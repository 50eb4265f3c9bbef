#pragma once
// The command words a remote client may send, their fields, what each does to
// the player and the rows it answers with. Runs inside the common frame (which
// holds the queue lock and writes the echo line); knows nothing of sockets.

#include <QString>

#include "core/TSong.h"

class RemoteClient;
class RemoteFields;
class RemoteReply;
class RemoteTargets;

class RemoteCommands {
 public:
  // How a command's reply ends.
  enum class Ending {
    // The frame closes it with ";DONE;".
    Done,
    // The command already ended it, or closed the connection: nothing follows.
    Complete,
  };

  // All three outlive the commands.
  RemoteCommands(RemoteTargets& targets, RemoteClient& client, RemoteReply& reply)
      : targets_(targets), client_(client), reply_(reply) {}

  // Runs the command of the request's word; an unknown word adds nothing. Throws
  // InvalidRemoteRequest for a missing field or a number that is none.
  Ending Run(const RemoteFields& fields);

 private:
  using Handler = Ending (RemoteCommands::*)(const RemoteFields&);
  struct Entry {
    const char* word;
    Handler handler;
  };
  static const Entry kTable[];

  Ending GetArtists(const RemoteFields& fields);
  Ending GetSongs(const RemoteFields& fields);
  Ending AddToQueue(const RemoteFields& fields);
  Ending RemoveFromQueue(const RemoteFields& fields);
  Ending GetQueue(const RemoteFields& fields);
  Ending GetNowPlayingSong(const RemoteFields& fields);
  Ending Command(const RemoteFields& fields);
  Ending GetVolume(const RemoteFields& fields);
  Ending ChangeVolume(const RemoteFields& fields);
  // RemoteCommandsPlayNow.cpp
  Ending PlaySongNow(const RemoteFields& fields);
  Ending PlayAsNextSong(const RemoteFields& fields);
  Ending GetNowPlayingCover(const RemoteFields& fields);
  // RemoteCommandsSearch.cpp
  Ending Search(const RemoteFields& fields);
  Ending SpotifySearchResultReady(const RemoteFields& fields);
  // RemoteCommandsPlaylists.cpp
  Ending GetPlaylists(const RemoteFields& fields);
  Ending GetSongsInPlaylist(const RemoteFields& fields);
  Ending PlayAllInPlaylist(const RemoteFields& fields);

  // The library's song of that path, else one of this client's streaming results.
  TSongPtr FindSong(const QString& path);
  // The same with the queue between the two.
  TSongPtr FindSongOrQueued(const QString& path);
  // The song rows of songs, pumping events as they go.
  void AddSongRows(const QList<TSongPtr>& songs);
  // The songs of a client's playlist name; empty (logged) when refused or unreadable.
  QList<TSongPtr> PlaylistOfClient(const QString& name);

  RemoteTargets& targets_;
  RemoteClient& client_;
  RemoteReply& reply_;
};
