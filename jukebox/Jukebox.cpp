/*
 * Owns the library, the player, the Spotify targets and the partner objects that link them to each
 * other and to the windows. The order of calls matters because later parts are built from
 * references to earlier ones: OpenLibrary, then OpenPasswords, then OpenPlayer, and after that the
 * playlist library, the remote targets and ReadListFiles. The streaming targets need only the
 * library. The Close overloads take a part down together with what was built on it, the player
 * before the library.
 */
#include "jukebox/Jukebox.h"

#include <QDir>

#include "core/ProcessValues.h"
#include "jukebox/JukeboxRemoteTargets.h"
#include "jukebox/JukeboxStreamedSongs.h"
#include "jukebox/UsageDbFile.h"
#include "jukebox/partners/JukeboxAudioSettings.h"
#include "jukebox/partners/JukeboxChoiceLibrary.h"
#include "jukebox/partners/JukeboxCleanUpPartners.h"
#include "jukebox/partners/JukeboxDuplicatesPartner.h"
#include "jukebox/partners/JukeboxEditPartners.h"
#include "jukebox/partners/JukeboxPlaylistLibraryPartner.h"
#include "jukebox/partners/JukeboxPlaylistPartners.h"
#include "jukebox/partners/JukeboxRipperPartner.h"
#include "jukebox/partners/JukeboxRootLibrary.h"
#include "jukebox/partners/JukeboxScanPartners.h"
#include "jukebox/partners/JukeboxServicePages.h"
#include "jukebox/partners/JukeboxSpotifyTargets.h"
#include "library/MainLibrary.h"
#include "platform/power/MakePowerBackend.h"
#include "platform/power/PowerBackend.h"
#include "playback/PlayerInputs.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"

Jukebox::Jukebox() = default;

// Parts still open (a window that never let go) go in the order they were made, last first.
Jukebox::~Jukebox() {
  if (spotifyTargets_) Close(*spotifyTargets_);
  // Has to precede the library: closing the player still calls the scan, edit and clean-up
  // partners, which closing the library destroys.
  if (player_) Close(*player_);
  if (library_) Close(*library_);
}

OpenedPart<MainLibrary> Jukebox::OpenLibrary(TQuivLibraryControl& browser, TSettingsForm& settings,
                                             LibraryViews& views, LibraryWindow& window,
                                             TQuivFactory& factory) {
  // Kept as plain pointers for the parts opened later; the jukebox does not own them, so they must
  // outlive those parts.
  views_ = &views;
  window_ = &window;
  settings_ = &settings;
  // The library's constructor takes both partners, so they are made first. The edit partners need
  // the library in turn and get it through SetLibrary once it exists.
  scanPartners_ = std::make_unique<JukeboxScanPartners>(views, window, settings);
  editPartners_ = std::make_unique<JukeboxEditPartners>(window, settings);
  library_ = std::make_unique<MainLibrary>(browser, settings.Roots(), *scanPartners_, *editPartners_,
                                           durationCache_);
  editPartners_->SetLibrary(library_.get());
  // The remote-control and streaming pages read the library's import state.
  servicePages_ = std::make_unique<JukeboxServicePages>(library_->State(), factory, &settings);
  cleanUpPartners_ = std::make_unique<JukeboxCleanUpPartners>(*library_, views, window);
  rootLibrary_ = std::make_unique<JukeboxRootLibrary>(*library_, views, *cleanUpPartners_);
  return OpenedPart<MainLibrary>(*this, *library_);
}

// Needs the open library, and must run before OpenPlayer, which puts the passwords into the
// player's inputs.
AccessPasswords& Jukebox::OpenPasswords(AccessPasswordPrompt& prompt) {
  passwords_ = std::make_unique<AccessPasswords>(library_->State(), prompt);
  return *passwords_;
}

OpenedPart<::Player> Jukebox::OpenPlayer(PlayerWindow& window, PlayerTicks& ticks, TAudioHandler& engine,
                                         AudioValues& values, const QueueSizeValue& queueSize,
                                         MediaPlayerControl* mainPlayer, TQuivFactory& factory) {
  // The song choice and the streamed songs are handed to the player's constructor, so they are
  // made before it and released after it.
  choiceLibrary_ = std::make_unique<JukeboxChoiceLibrary>(*library_, *views_, *window_);
  streamed_ = std::make_unique<JukeboxStreamedSongs>(factory, library_->Edits());
  const PlayerInputs inputs{ticks, *passwords_, *streamed_, library_->State(), queueSize};
  player_ = std::make_unique<::Player>(window, inputs, *choiceLibrary_, engine, values, lists_, mainPlayer);
  // Built on the engine taken from the player, which is why ReleaseEngine and Close drop it before
  // the player lets go of that engine.
  audioSettings_ = std::make_unique<JukeboxAudioSettings>(player_->Engine(), *views_, settings_);
  // The partners made before the playback reach it from now on; the others are made with it.
  scanPartners_->SetPlayer(player_.get());
  editPartners_->SetPlayer(player_.get());
  cleanUpPartners_->SetPlayer(player_.get());
  playlistPartners_ = std::make_unique<JukeboxPlaylistPartners>(*library_, *player_, factory);
  duplicatesPartner_ =
      std::make_unique<JukeboxDuplicatesPartner>(*library_, *player_, *views_, *editPartners_);
  ripperPartner_ = std::make_unique<JukeboxRipperPartner>(*library_, *views_, *editPartners_,
                                                          player_->Engine(), *settings_, factory);
  return OpenedPart<::Player>(*this, *player_);
}

// Returns no handle of its own: the partner holds on to the player's side and ends when the player
// is closed.
void Jukebox::OpenPlaylistLibrary(SongEditCommands& songEdits) {
  playlistLibraryPartner_ = std::make_unique<JukeboxPlaylistLibraryPartner>(*library_, *player_, *views_,
                                                                            *window_, *settings_, songEdits);
}

OpenedPart<JukeboxSpotifyTargets> Jukebox::OpenStreamingTargets(TQuivFactory& factory) {
  spotifyTargets_ =
      std::make_unique<JukeboxSpotifyTargets>(*views_, *window_, *library_, *settings_, factory);
  return OpenedPart<JukeboxSpotifyTargets>(*this, *spotifyTargets_);
}

// Only the engine goes; the player object stays until it is closed. The audio settings were made
// from that engine and so go first.
void Jukebox::ReleaseEngine() {
  audioSettings_.reset();
  player_->ReleaseEngine();
}

// These references are valid only while the part behind them is open: the first two from
// OpenLibrary to closing the library, the next three from OpenPlayer to closing the player.
LibraryCleanUpPartners& Jukebox::CleanUpPartners() { return *cleanUpPartners_; }
MusicRootLibrary& Jukebox::RootLibrary() { return *rootLibrary_; }
DuplicatesPartner& Jukebox::Duplicates() { return *duplicatesPartner_; }
RipperPartner& Jukebox::Ripper() { return *ripperPartner_; }
PlaylistPartners& Jukebox::Playlists() { return *playlistPartners_; }
// A pointer, unlike the others, because it is null until OpenPlaylistLibrary has run and again
// after the player is closed.
PlaylistLibraryPartner* Jukebox::PlaylistLibrary() { return playlistLibraryPartner_.get(); }

// The backend is kept here and outlasts the closing of player and library; a second call replaces
// it.
PowerBackend& Jukebox::OpenPower() {
  power_ = MakePowerBackend();
  return *power_;
}

// Needs both library and player to be open.
JukeboxRemoteTargets& Jukebox::OpenRemoteTargets(TQuivLibraryControl& browser,
                                                 const QueueSizeValue& queueSize, PowerCommands& power) {
  remoteTargets_ = std::make_unique<JukeboxRemoteTargets>(*library_, browser, *player_, queueSize, power);
  return *remoteTargets_;
}

void Jukebox::ReadListFiles() {
  // The files replace what the lists held.
  lists_.usage.Clear();
  // The result is remembered and handed to the writer later, which needs to know how the read went
  // before it replaces the file.
  usageReadWhole_ = UsageDbFile::Read(QDir(DATADIR).filePath(QStringLiteral("usage.db")), lists_.usage, true);
  // Sorted before the player is told, so it finds the list in its final order.
  UsageDbFile::SortByCount(lists_.usage);
  player_->UsageListRead();
  // A scan may already ask the durations from its tag readers.
  const std::lock_guard lock(lists_.durationsLock);
  lists_.durations.Clear();
  durationReadWhole_ =
      UsageDbFile::Read(QDir(DATADIR).filePath(QStringLiteral("duration.db")), lists_.durations);
}

bool Jukebox::WriteUsageFile() {
  return UsageDbFile::WriteUnlessRefused(QDir(DATADIR).filePath(QStringLiteral("usage.db")), lists_.usage,
                                         usageReadWhole_);
}

bool Jukebox::WriteDurationFile() {
  // Held through the whole write, so a scan that uses the same lock cannot change the durations
  // halfway.
  const std::lock_guard lock(lists_.durationsLock);
  return UsageDbFile::WriteUnlessRefused(QDir(DATADIR).filePath(QStringLiteral("duration.db")),
                                         lists_.durations, durationReadWhole_);
}

// The partners that reach the player go before it, the song choice it reaches after it.
void Jukebox::Close(::Player& /*player*/) {
  remoteTargets_.reset();
  playlistLibraryPartner_.reset();
  ripperPartner_.reset();
  duplicatesPartner_.reset();
  playlistPartners_.reset();
  // May be empty already after ReleaseEngine; resetting it again does nothing.
  audioSettings_.reset();
  // These three outlive the player, so their pointers to it are cleared before it is destroyed.
  scanPartners_->SetPlayer(nullptr);
  editPartners_->SetPlayer(nullptr);
  cleanUpPartners_->SetPlayer(nullptr);
  player_.reset();
  streamed_.reset();
  choiceLibrary_.reset();
}

// The partners the library scans and edits through go after it.
void Jukebox::Close(MainLibrary& /*library*/) {
  // The service pages and passwords were built on the library's state, and the root library on the
  // library and the clean-up partners, so they go before what they refer to.
  servicePages_.reset();
  passwords_.reset();
  rootLibrary_.reset();
  cleanUpPartners_.reset();
  library_.reset();
  editPartners_.reset();
  scanPartners_.reset();
}

// The argument only selects the overload; what is destroyed is the object the jukebox itself
// holds.
void Jukebox::Close(JukeboxSpotifyTargets& /*targets*/) { spotifyTargets_.reset(); }
