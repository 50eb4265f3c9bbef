#pragma once
// The jukebox assembled, below the window that shows it: the music library with the partners it
// works through, the access passwords, the power backend, the streamed songs, the playback with
// the partners that reach it, and the remote targets, owned here and nowhere else. It is made
// before the window. Parts that need the screen as they are built are opened by the window at the
// point of its start-up where it has those screen parts, so the order of construction and of the
// log stays the start-up's; the library, the player and the streaming thread's targets come back
// as OpenedPart holds, which end them at the point of the window's destruction where they always
// went. The play-count and duration lists are the jukebox's: it reads and writes their files, the
// player counts and measures into them.

#include <memory>

#include "jukebox/OpenedPart.h"
#include "jukebox/PartOwner.h"
#include "jukebox/UnusedMemoryReturns.h"
#include "jukebox/partners/JukeboxDurationCache.h"
#include "playback/Player.h"

class AccessPasswordPrompt;
class AccessPasswords;
class AudioValues;
class DuplicatesPartner;
class JukeboxAudioSettings;
class JukeboxChoiceLibrary;
class JukeboxCleanUpPartners;
class JukeboxDuplicatesPartner;
class JukeboxEditPartners;
class JukeboxPlaylistLibraryPartner;
class JukeboxPlaylistPartners;
class JukeboxRemoteTargets;
class JukeboxRipperPartner;
class JukeboxRootLibrary;
class JukeboxScanPartners;
class JukeboxServicePages;
class JukeboxSpotifyTargets;
class JukeboxStreamedSongs;
class LibraryCleanUpPartners;
class LibraryViews;
class LibraryWindow;
class MainLibrary;
class MediaPlayerControl;
class MusicRootLibrary;
class PlayerTicks;
class PlaylistLibraryPartner;
class PlaylistPartners;
class PlayerWindow;
class PowerBackend;
class PowerCommands;
class QueueSizeValue;
class RipperPartner;
class SongEditCommands;
class TAudioHandler;
class TQuivFactory;
class TQuivLibraryControl;
class TSettingsForm;

class Jukebox : private PartOwner<MainLibrary>,
                private PartOwner<::Player>,
                private PartOwner<JukeboxSpotifyTargets> {
 public:
  Jukebox();
  ~Jukebox();
  Jukebox(const Jukebox&) = delete;
  Jukebox& operator=(const Jukebox&) = delete;

  // The library over the browser it shows its tree in and the settings dialog's roots, made
  // between the partners it scans and edits through and those that empty it and change its roots;
  // they do their screen work through views and window. The settings dialog's remote-control and
  // streaming pages (factory's) are served with it. The arguments outlive the hold.
  [[nodiscard]] OpenedPart<MainLibrary> OpenLibrary(TQuivLibraryControl& browser, TSettingsForm& settings,
                                                    LibraryViews& views, LibraryWindow& window,
                                                    TQuivFactory& factory);
  // The locks of the settings, the shortcuts, the exit and the volume dialog, over the library's
  // import state; they go with the library.
  AccessPasswords& OpenPasswords(AccessPasswordPrompt& prompt);
  // The playback, playing into window and mainPlayer (see Player), choosing from the library as
  // its views show it, with the streamed songs it plays through factory's streaming thread. The
  // library's partners reach it from now on, and those that need it are made with it: the settings
  // dialog's audio pages, the playlist manager's, the duplicates finder's and the ripper's. The
  // library and the passwords are open.
  [[nodiscard]] OpenedPart<::Player> OpenPlayer(PlayerWindow& window, PlayerTicks& ticks,
                                                TAudioHandler& engine, AudioValues& values,
                                                const QueueSizeValue& queueSize,
                                                MediaPlayerControl* mainPlayer, TQuivFactory& factory);
  // The playlist manager's library half, which rates and moves songs through songEdits (which
  // outlives it); it goes with the player.
  void OpenPlaylistLibrary(SongEditCommands& songEdits);
  // What the streaming thread (factory's) hands to the player while the hold lasts. The library is open.
  [[nodiscard]] OpenedPart<JukeboxSpotifyTargets> OpenStreamingTargets(TQuivFactory& factory);
  // The engine is about to go: the settings dialog's audio pages and the player let go of it.
  void ReleaseEngine();
  // The system's power switches.
  PowerBackend& OpenPower();
  // What the remote servers act on; it goes with the player. browser, queueSize and power outlive it.
  JukeboxRemoteTargets& OpenRemoteTargets(TQuivLibraryControl& browser, const QueueSizeValue& queueSize,
                                          PowerCommands& power);

  MainLibrary& Library() { return *library_; }
  ::Player& Player() { return *player_; }
  AccessPasswords& Passwords() { return *passwords_; }
  JukeboxRemoteTargets& RemoteTargets() { return *remoteTargets_; }
  // Freed memory handed back to the system every few minutes while the jukebox runs.
  const UnusedMemoryReturns& MemoryReturns() const { return memoryReturns_; }
  // The partners the window hands to its dialogs: the library's edits (the tag editor's too), the
  // emptying of the library and the root commands, made with the library; the duplicates
  // finder's, the ripper's and the playlist manager's, made with the player; the playlist
  // manager's library half, null until opened.
  JukeboxEditPartners& EditPartners() { return *editPartners_; }
  LibraryCleanUpPartners& CleanUpPartners();
  MusicRootLibrary& RootLibrary();
  DuplicatesPartner& Duplicates();
  RipperPartner& Ripper();
  PlaylistPartners& Playlists();
  PlaylistLibraryPartner* PlaylistLibrary();
  // Song path -> play count and song path -> seconds, as the player counts and measures them.
  ::Player::List& UsageList() { return lists_.usage; }
  ::Player::List& DurationList() { return lists_.durations; }
  // usage.db and duration.db of the data folder into those lists; the player is open.
  void ReadListFiles();
  // Each list back to its file; false (logged) when not written. A file not read whole at the start
  // is kept as it was.
  bool WriteUsageFile();
  bool WriteDurationFile();

 private:
  void Close(MainLibrary& library) override;
  void Close(::Player& player) override;
  void Close(JukeboxSpotifyTargets& targets) override;

  // A count file refused or not read at the start is kept at exit, never replaced by the little
  // that was read.
  bool usageReadWhole_ = true;
  bool durationReadWhole_ = true;
  // The screen parts and the dialog OpenLibrary was given; they outlive the library.
  LibraryViews* views_ = nullptr;
  LibraryWindow* window_ = nullptr;
  TSettingsForm* settings_ = nullptr;
  std::unique_ptr<PowerBackend> power_;
  // Made before the library, which scans and edits through them, and kept as long.
  std::unique_ptr<JukeboxScanPartners> scanPartners_;
  std::unique_ptr<JukeboxEditPartners> editPartners_;
  std::unique_ptr<MainLibrary> library_;
  std::unique_ptr<JukeboxServicePages> servicePages_;
  std::unique_ptr<JukeboxCleanUpPartners> cleanUpPartners_;
  std::unique_ptr<JukeboxRootLibrary> rootLibrary_;
  std::unique_ptr<AccessPasswords> passwords_;
  std::unique_ptr<JukeboxSpotifyTargets> spotifyTargets_;
  std::unique_ptr<JukeboxChoiceLibrary> choiceLibrary_;
  std::unique_ptr<JukeboxStreamedSongs> streamed_;
  // Before the player, which counts into them, so they outlive it.
  PlayCountLists lists_;
  // The durations as the library's scans ask and extend them; the library is closed before it goes.
  JukeboxDurationCache durationCache_{lists_};
  std::unique_ptr<::Player> player_;
  std::unique_ptr<JukeboxAudioSettings> audioSettings_;
  std::unique_ptr<JukeboxPlaylistPartners> playlistPartners_;
  std::unique_ptr<JukeboxDuplicatesPartner> duplicatesPartner_;
  std::unique_ptr<JukeboxRipperPartner> ripperPartner_;
  std::unique_ptr<JukeboxPlaylistLibraryPartner> playlistLibraryPartner_;
  // Observes the player, so it goes first.
  std::unique_ptr<JukeboxRemoteTargets> remoteTargets_;
  UnusedMemoryReturns memoryReturns_;
};
