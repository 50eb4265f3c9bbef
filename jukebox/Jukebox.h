#pragma once
// The jukebox assembled, below the window that shows it: the music library, the access passwords,
// the power backend, the streamed songs, the playback and the remote targets, owned here and
// nowhere else. It is made before the window. Parts that need the screen as they are built are
// opened by the window at the point of its start-up where it has those screen parts, so the
// order of construction and of the log stays the start-up's; the library and the player come back
// as OpenedPart holds, which end them at the point of the window's destruction where they always
// went. The play-count and duration lists stay the player's, as its tests build it alone; the
// jukebox reads and writes their files.

#include <memory>

#include "jukebox/OpenedPart.h"
#include "jukebox/PartOwner.h"
#include "playback/Player.h"

class AccessPasswordPrompt;
class AccessPasswords;
class AudioValues;
class ChoiceLibrary;
class JukeboxRemoteTargets;
class JukeboxStreamedSongs;
class LibraryEditPartners;
class LibraryScanPartners;
class MainLibrary;
class MediaPlayerControl;
class MusicRoots;
class PlayerTicks;
class PlayerWindow;
class PowerBackend;
class PowerCommands;
class QueueSizeValue;
class TAudioHandler;
class TQuivFactory;
class TQuivLibraryControl;

class Jukebox : private PartOwner<MainLibrary>, private PartOwner<::Player> {
 public:
  Jukebox();
  ~Jukebox();
  Jukebox(const Jukebox&) = delete;
  Jukebox& operator=(const Jukebox&) = delete;

  // The library over the browser it shows its tree in; the arguments outlive the hold.
  [[nodiscard]] OpenedPart<MainLibrary> OpenLibrary(TQuivLibraryControl& browser, MusicRoots& roots,
                                                    LibraryScanPartners& scanPartners,
                                                    LibraryEditPartners& editPartners);
  // The locks of the settings, the shortcuts, the exit and the volume dialog, over the library's
  // import state; they go with the library.
  AccessPasswords& OpenPasswords(AccessPasswordPrompt& prompt);
  // The playback, playing into window and mainPlayer (see Player), with the streamed songs it
  // plays through factory's streaming thread. The library and the passwords are open.
  [[nodiscard]] OpenedPart<::Player> OpenPlayer(PlayerWindow& window, PlayerTicks& ticks,
                                                ChoiceLibrary& choices, TAudioHandler& engine,
                                                AudioValues& values, const QueueSizeValue& queueSize,
                                                MediaPlayerControl* mainPlayer, TQuivFactory& factory);
  // The system's power switches.
  PowerBackend& OpenPower();
  // What the remote servers act on; it goes with the player. browser, queueSize and power outlive it.
  JukeboxRemoteTargets& OpenRemoteTargets(TQuivLibraryControl& browser, const QueueSizeValue& queueSize,
                                          PowerCommands& power);

  MainLibrary& Library() { return *library_; }
  ::Player& Player() { return *player_; }
  AccessPasswords& Passwords() { return *passwords_; }
  JukeboxRemoteTargets& RemoteTargets() { return *remoteTargets_; }
  // Song path -> play count and song path -> seconds, as the player counts and measures them.
  ::Player::List& UsageList() { return player_->UsageList(); }
  ::Player::List& DurationList() { return player_->DurationList(); }
  // usage.db and duration.db of the data folder into those lists; the player is open.
  void ReadListFiles();
  // Each list back to its file; false (logged) when not written. A file not read whole at the start
  // is kept as it was.
  bool WriteUsageFile();
  bool WriteDurationFile();

 private:
  void Close(MainLibrary& library) override;
  void Close(::Player& player) override;

  // A count file refused or not read at the start is kept at exit, never replaced by the little
  // that was read.
  bool usageReadWhole_ = true;
  bool durationReadWhole_ = true;
  std::unique_ptr<PowerBackend> power_;
  std::unique_ptr<MainLibrary> library_;
  std::unique_ptr<AccessPasswords> passwords_;
  std::unique_ptr<JukeboxStreamedSongs> streamed_;
  std::unique_ptr<::Player> player_;
  // Observes the player, so it goes first.
  std::unique_ptr<JukeboxRemoteTargets> remoteTargets_;
};
