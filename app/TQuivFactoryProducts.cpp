// Creation and deletion of the factory's products. This file includes every
// subsystem, so it lives above them all (target qv_app) while the factory's
// header and its slot bookkeeping stay in the core.

#include <utility>
#include <QHostAddress>
#include <exception>
#include <memory>

#include "controls/TWindowMagnet.h"
#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/TLanguageForm.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/TSplashScreen.h"
#include "core/TTranslationForm.h"
#include "library/TCoverHandler.h"
#include "library/TDuplicatesForm.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TRefreshForm.h"
#include "library/TRenameFileForm.h"
#include "library/TRootNameForm.h"
#include "library/TSongSearchForm.h"
#include "library/TTagEditorForm.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TGlassForm.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "network/TUpdatesForm.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "network/remote/RemoteCommandFrame.h"
#include "network/remote/TRemoteControlled.h"
#include "network/ripper/TMultibleEntriesForm.h"
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "playback/TAddRadioForm.h"
#include "playback/TAudioHandler.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "playback/TRadioThread.h"
#include "playback/TVolumeForm.h"
#include "settings/TPasswordForm.h"
#include "settings/AudioDeviceNames.h"
#include "settings/RootNameAsker.h"
#include "settings/TPasswordNeededForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

namespace {

// Within this many pixels of a screen edge a small dialog snaps onto it.
constexpr int kDialogMagnetRange = 20;

// What the settings dialog asks through while it is built and after: the
// factory's language and root-name dialogs and its audio engine, each made on
// the first question.
class SettingsDialogServices : public QObject,
                               public LanguageNameAsker,
                               public RootNameAsker,
                               public AudioDeviceNames {
 public:
  explicit SettingsDialogServices(TQuivFactory& factory) : factory_(factory) {}
  QString AskLanguageName() override { return factory_.GetLanguageForm()->AskLanguageName(); }
  QString AskRootName(const QString& folder, const QString& proposal) override {
    TRootNameForm* form = factory_.GetRootNameForm();
    return form->AskName(folder, proposal.isNull() ? form->Answer() : proposal);
  }
  QStringList DeviceNames() override { return factory_.GetAudioHandler()->GetDevices(); }

 private:
  TQuivFactory& factory_;
};

// Windows are made without a Qt parent: the factory alone deletes them.
template <class Product>
Product* getOrCreate(Product*& slot) {
  if (!slot) slot = new Product(nullptr);
  return slot;
}

// The small dialogs are dragged by their client area and snap to the screen's edges.
template <class Product>
Product* getOrCreateSnapping(Product*& slot) {
  if (slot) return slot;
  slot = new Product(nullptr);
  new TWindowMagnet(slot, kDialogMagnetRange);
  return slot;
}

template <class Product>
void deleteProduct(Product*& slot, const char* name) {
  if (!slot) return;
  Log::message(QStringLiteral("Factory: Deleting <%1>").arg(QLatin1String(name)));
  delete slot;
  slot = nullptr;
}

}  // namespace

void DeleteFactory() {
  // Reset first, so nothing a product's destructor reaches finds a
  // half-deleted factory.
  TQuivFactory* factory = TQuivFactory::instance_;
  TQuivFactory::instance_ = nullptr;
  delete factory;
}

TQuivFactory::~TQuivFactory() {
  Log::MethodScope scope(QStringLiteral("~TQuivFactory"));
  // Before the engine goes: the main window's clean-up gave its connection up already.
  JoinRadioThread();
  // Before the engine it feeds and the cover cache it answers.
  EndSpotifyThread();
  DropRemoteController();
  deleteProduct(volumeForm_, "TVolumeForm");
  deleteProduct(multibleEntriesForm_, "TMultibleEntriesForm");
  deleteProduct(helpForm_, "THelp1Form");
  deleteProduct(karaokeForm_, "TKaraokeForm");
  deleteProduct(passwordForm_, "TPasswordForm");
  deleteProduct(passwordNeededForm_, "TPasswordNeededForm");
  deleteProduct(refreshForm_, "TRefreshForm");
  deleteProduct(renameFileForm_, "TRenameFileForm");
  deleteProduct(tagEditorForm_, "TTagEditorForm");
  deleteProduct(updatesForm_, "TUpdatesForm");
  deleteProduct(ripperForm_, "TRipperForm");
  deleteProduct(coverFinderForm_, "TCoverFinderForm");
  deleteProduct(duplicatesForm_, "TDuplicatesForm");
  deleteProduct(languageForm_, "TLanguageForm");
  deleteProduct(addRadioForm_, "TAddRadioForm");
  deleteProduct(glassForm_, "TGlassForm");
  deleteProduct(coverPlayingForm_, "TCoverPlayingForm");
  deleteProduct(splashScreen_, "TSplashScreen");
  deleteProduct(rootNameForm_, "TRootNameForm");
  deleteProduct(translationForm_, "TTranslationForm");
  deleteProduct(coverHandler_, "TCoverHandler");
  deleteProduct(audioHandler_, "TAudioHandler");
  // These windows come after the engine; their destructors do not use it.
  deleteProduct(coverForm_, "TCoverForm");
  deleteProduct(screenSaverForm_, "TScreenSaverForm");
  deleteProduct(spectrumForm_, "TSpectrumForm");
  deleteProduct(playlistManagerForm_, "TPlaylistManagerForm");
  deleteProduct(songSearchForm_, "TSongSearchForm");
  deleteProduct(settingsForm_, "TSettingsForm");
  // The main window belongs to the entry routine.
}

TSettingsForm* TQuivFactory::GetSettingsForm() {
  if (settingsForm_) return settingsForm_;
  // The dialog names stored roots and lists the engine's devices while it is built.
  SettingsFormServices services;
  auto* asked = new SettingsDialogServices(*this);
  services.languageNameAsker = asked;
  services.rootNameAsker = asked;
  services.audioDeviceNames = asked;
  settingsForm_ = new TSettingsForm(nullptr, services);
  // The dialog holds the services for as long as it asks through them.
  asked->setParent(settingsForm_);
  return settingsForm_;
}

TAudioHandler* TQuivFactory::GetAudioHandler() {
  if (audioHandler_) return audioHandler_;
  try {
    audioHandler_ = new TAudioHandler();
  } catch (const std::exception& e) {
    EndForFailedAudioHandler(QString::fromUtf8(e.what()));
  } catch (...) {
    EndForFailedAudioHandler(QStringLiteral("Unknown error"));
  }
  Log::message(QStringLiteral("GetAudioHandler: AudioHandler created"));
  if (spotifyThread_) spotifyThread_->SetAudioSink(audioHandler_);
  return audioHandler_;
}

TCoverHandler* TQuivFactory::GetCoverHandler() {
  if (coverHandler_) return coverHandler_;
  coverHandler_ = new TCoverHandler();
  if (spotifyThread_) coverHandler_->SetStreamingCoverSource(spotifyThread_);
  return coverHandler_;
}

TRemoteControlled* TQuivFactory::GetRemoteController() {
  Log::MethodScope scope(QStringLiteral("GetRemoteController"));
  if (!remoteController_) {
    try {
      const int port =
          TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 8111);
      // All local addresses: the address of the host name is 127.0.1.1 on
      // Debian, where no client could reach the server.
      remoteController_ = new TRemoteControlled(QHostAddress(QHostAddress::Any), port,
                                                std::make_shared<RemoteCommandFrame>(remoteTargets_));
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("GetRemoteController: RemoteControl NOT created! <%1>")
                     .arg(QString::fromUtf8(e.what())));
    } catch (...) {
      Log::error(QStringLiteral("GetRemoteController: RemoteControl NOT created! <Unknown error>"));
    }
  }
  return remoteController_;
}

void TQuivFactory::DropRemoteController() {
  // A search the server started answers later: the thread must not hand it to a deleted server.
  if (spotifyThread_ && remoteController_) spotifyThread_->DetachReceiver(remoteController_);
  deleteProduct(remoteController_, "TRemoteControlled");
}

void TQuivFactory::ResetRemoteController() {
  Log::MethodScope scope(QStringLiteral("ResetRemoteController"));
  DropRemoteController();
  GetRemoteController();
}

void TQuivFactory::SetRemoteTargets(RemoteTargets* targets) {
  if (targets == remoteTargets_) return;
  DropRemoteController();
  remoteTargets_ = targets;
}

TVolumeForm* TQuivFactory::GetVolumeForm() { return getOrCreate(volumeForm_); }
TMultibleEntriesForm* TQuivFactory::GetMultibleEntriesForm() { return getOrCreate(multibleEntriesForm_); }
THelp1Form* TQuivFactory::GetHelpForm() { return getOrCreate(helpForm_); }
TKaraokeForm* TQuivFactory::GetKaraokeForm() { return getOrCreate(karaokeForm_); }
TPasswordForm* TQuivFactory::GetPasswordForm() { return getOrCreateSnapping(passwordForm_); }
TPasswordNeededForm* TQuivFactory::GetPasswordNeededForm() {
  return getOrCreateSnapping(passwordNeededForm_);
}
TRefreshForm* TQuivFactory::GetRefreshForm() { return getOrCreate(refreshForm_); }
TRenameFileForm* TQuivFactory::GetRenameFileForm() { return getOrCreate(renameFileForm_); }
TTagEditorForm* TQuivFactory::GetTagEditorForm() { return getOrCreate(tagEditorForm_); }
TUpdatesForm* TQuivFactory::GetUpdatesForm() { return getOrCreate(updatesForm_); }
TRipperForm* TQuivFactory::GetRipperForm() {
  if (!ripperForm_) ripperForm_ = new TRipperForm(*GetMultibleEntriesForm());
  return ripperForm_;
}
TCoverForm* TQuivFactory::GetCoverForm() { return getOrCreate(coverForm_); }
TScreenSaverForm* TQuivFactory::GetScreenSaverForm() { return getOrCreate(screenSaverForm_); }
TCoverFinderForm* TQuivFactory::GetCoverFinderForm() { return getOrCreate(coverFinderForm_); }
TSongSearchForm* TQuivFactory::GetSongSearchForm() { return getOrCreate(songSearchForm_); }
TPlaylistManagerForm* TQuivFactory::GetPlaylistManagerForm() { return getOrCreate(playlistManagerForm_); }
TDuplicatesForm* TQuivFactory::GetDuplicatesForm() { return getOrCreate(duplicatesForm_); }
TLanguageForm* TQuivFactory::GetLanguageForm() { return getOrCreateSnapping(languageForm_); }
TAddRadioForm* TQuivFactory::GetAddRadioForm() { return getOrCreateSnapping(addRadioForm_); }
TGlassForm* TQuivFactory::GetGlassForm() { return getOrCreate(glassForm_); }
TSpectrumForm* TQuivFactory::GetSpectrumForm() { return getOrCreate(spectrumForm_); }
TCoverPlayingForm* TQuivFactory::GetCoverPlayingForm() { return getOrCreate(coverPlayingForm_); }
TSplashScreen* TQuivFactory::GetSplashScreen() { return getOrCreate(splashScreen_); }
TRootNameForm* TQuivFactory::GetRootNameForm() { return getOrCreate(rootNameForm_); }
TTranslationForm* TQuivFactory::GetTranslationForm() { return getOrCreateSnapping(translationForm_); }

void TQuivFactory::FreeSplashScreen() {
  delete splashScreen_;
  splashScreen_ = nullptr;
}

TSpotifyThread* TQuivFactory::GetSpotifyThread() {
  if (spotifyThread_) return spotifyThread_;
  Log::message(QStringLiteral("GetSpotifyThread: Creating thread"));
  spotifyThread_ = new TSpotifyThread();
  spotifyThread_->SetTargets(spotifyTargets_);
  if (audioHandler_) spotifyThread_->SetAudioSink(audioHandler_);
  if (coverHandler_) coverHandler_->SetStreamingCoverSource(spotifyThread_);
  Log::message(QStringLiteral("GetSpotifyThread: Created"));
  return spotifyThread_;
}

void TQuivFactory::SetSpotifyTargets(SpotifyThreadTargets* targets) {
  spotifyTargets_ = targets;
  if (spotifyThread_) spotifyThread_->SetTargets(targets);
}

void TQuivFactory::EndSpotifyThread() {
  if (!spotifyThread_) return;
  Log::MethodScope scope(QStringLiteral("EndSpotifyThread"));
  // A call into the streaming library that does not return must not hold up the exit.
  const bool ended = spotifyThread_->EndAndWait(QDeadlineTimer(kExitThreadWaitMs));
  if (coverHandler_) coverHandler_->SetStreamingCoverSource(nullptr);
  if (ended) {
    delete std::exchange(spotifyThread_, nullptr);
    return;
  }
  // Destroying a running thread would abort the process: it is let go, with
  // nothing left to reach but its own session, and the process's end ends it.
  Log::error(
      QStringLiteral("EndSpotifyThread: The streaming thread did not end within %1 ms - left to the end "
                     "of the process")
          .arg(kExitThreadWaitMs));
  spotifyThread_->SetAudioSink(nullptr);
  spotifyThread_ = nullptr;
  // The main window wrote the log before this wait: written again, it tells
  // of the thread left. A failure is named on standard error by the save.
  try {
    DispatchLog(QStringLiteral("log.sil"));
  } catch (const std::exception&) {
  }
}

TRadioThread* TQuivFactory::GetRadioThread() const { return static_cast<TRadioThread*>(radioThread_); }
