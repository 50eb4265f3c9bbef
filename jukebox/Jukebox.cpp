#include "jukebox/Jukebox.h"

#include <QDir>

#include "core/ProcessValues.h"
#include "jukebox/JukeboxRemoteTargets.h"
#include "jukebox/JukeboxStreamedSongs.h"
#include "jukebox/UsageDbFile.h"
#include "library/MainLibrary.h"
#include "platform/power/MakePowerBackend.h"
#include "platform/power/PowerBackend.h"
#include "playback/PlayerInputs.h"
#include "settings/AccessPasswords.h"

Jukebox::Jukebox() = default;

// Parts still open (a window that never let go) go in the order they were made, last first.
Jukebox::~Jukebox() {
  if (player_) Close(*player_);
  if (library_) Close(*library_);
}

OpenedPart<MainLibrary> Jukebox::OpenLibrary(TQuivLibraryControl& browser, MusicRoots& roots,
                                             LibraryScanPartners& scanPartners,
                                             LibraryEditPartners& editPartners) {
  library_ = std::make_unique<MainLibrary>(browser, roots, scanPartners, editPartners);
  return OpenedPart<MainLibrary>(*this, *library_);
}

AccessPasswords& Jukebox::OpenPasswords(AccessPasswordPrompt& prompt) {
  passwords_ = std::make_unique<AccessPasswords>(library_->State(), prompt);
  return *passwords_;
}

OpenedPart<::Player> Jukebox::OpenPlayer(PlayerWindow& window, PlayerTicks& ticks, ChoiceLibrary& choices,
                                         TAudioHandler& engine, AudioValues& values,
                                         const QueueSizeValue& queueSize, MediaPlayerControl* mainPlayer,
                                         TQuivFactory& factory) {
  streamed_ = std::make_unique<JukeboxStreamedSongs>(factory, library_->Edits());
  const PlayerInputs inputs{ticks, *passwords_, *streamed_, library_->State(), queueSize};
  player_ = std::make_unique<::Player>(window, inputs, choices, engine, values, mainPlayer);
  return OpenedPart<::Player>(*this, *player_);
}

PowerBackend& Jukebox::OpenPower() {
  power_ = MakePowerBackend();
  return *power_;
}

JukeboxRemoteTargets& Jukebox::OpenRemoteTargets(TQuivLibraryControl& browser, const QueueSizeValue& queueSize,
                                                PowerCommands& power) {
  remoteTargets_ = std::make_unique<JukeboxRemoteTargets>(*library_, browser, *player_, queueSize, power);
  return *remoteTargets_;
}

void Jukebox::ReadListFiles() {
  UsageDbFile::List& usage = player_->UsageList();
  usageReadWhole_ = UsageDbFile::Read(QDir(DATADIR).filePath(QStringLiteral("usage.db")), usage, true);
  UsageDbFile::SortByCount(usage);
  player_->UsageListRead();
  durationReadWhole_ =
      UsageDbFile::Read(QDir(DATADIR).filePath(QStringLiteral("duration.db")), player_->DurationList());
}

bool Jukebox::WriteUsageFile() {
  return UsageDbFile::WriteUnlessRefused(QDir(DATADIR).filePath(QStringLiteral("usage.db")),
                                         player_->UsageList(), usageReadWhole_);
}

bool Jukebox::WriteDurationFile() {
  return UsageDbFile::WriteUnlessRefused(QDir(DATADIR).filePath(QStringLiteral("duration.db")),
                                         player_->DurationList(), durationReadWhole_);
}

void Jukebox::Close(::Player& /*player*/) {
  remoteTargets_.reset();
  player_.reset();
  streamed_.reset();
}

void Jukebox::Close(MainLibrary& /*library*/) {
  passwords_.reset();
  library_.reset();
}
