#pragma once
// The single registry of the player's long-lived windows, services and worker
// threads. Each getter creates its product on the first request and returns the
// same object afterwards; the destructor deletes what the factory owns in a
// fixed order.
//
// Only forward declarations here: the products belong to subsystems that sit
// above the core. The slot bookkeeping lives in core/TQuivFactory.cpp; the code
// that creates and deletes the products lives in app/TQuivFactoryProducts.cpp
// (target qv_app), so a program that asks for products links qv_app.

#include <QString>
#include <atomic>
#include <memory>

class QWidget;
class TMainForm;
class TSettingsForm;
class TAudioHandler;
class TCoverHandler;
class TRemoteControlled;
class RemoteTargets;
class TVolumeForm;
class TMultibleEntriesForm;
class THelp1Form;
class TKaraokeForm;
class TPasswordForm;
class TPasswordNeededForm;
class TRefreshForm;
class TRenameFileForm;
class TTagEditorForm;
class TUpdatesForm;
class TRipperForm;
class TCoverForm;
class TScreenSaverForm;
class TCoverFinderForm;
class TSongSearchForm;
class TPlaylistManagerForm;
class TDuplicatesForm;
class TLanguageForm;
class TAddRadioForm;
class TGlassForm;
class TSpectrumForm;
class TCoverPlayingForm;
class TSplashScreen;
class TRootNameForm;
class TTranslationForm;
class TSpotifyThread;
class SpotifyThreadTargets;
class TRadioThread;
class QThread;

class TQuivFactory {
 public:
  TQuivFactory();
  // Deletes the owned products in the fixed order (see the .cpp in app/).
  ~TQuivFactory();
  TQuivFactory(const TQuivFactory&) = delete;
  TQuivFactory& operator=(const TQuivFactory&) = delete;

  // Called by the main window's constructor. The window is passed twice so
  // core code (dialog placement) can reach it as a plain widget without
  // knowing the main window's class.
  void SetMainForm(TMainForm* form, QWidget* window);
  // The main window, or nullptr (with an error line) before it exists.
  TMainForm* GetMainForm() const;
  QWidget* GetMainWindow() const;

  TSettingsForm* GetSettingsForm();
  // Fatal when the engine cannot be built: message, log dump, exit code 1.
  TAudioHandler* GetAudioHandler();
  TCoverHandler* GetCoverHandler();
  // The remote-control server on all local addresses and the configured
  // port, or nullptr when it could not be opened (the next call tries again).
  TRemoteControlled* GetRemoteController();
  // The server when one runs; never builds one (pushes before the player is ready go nowhere).
  TRemoteControlled* RunningRemoteController() const { return remoteController_; }
  void ResetRemoteController();
  // What the remote commands act on (the main window, over its player), or null. A server never
  // outlives the targets it was built over: a change frees it, and the next request builds it
  // over the new ones.
  void SetRemoteTargets(RemoteTargets* targets);

  TVolumeForm* GetVolumeForm();
  TMultibleEntriesForm* GetMultibleEntriesForm();
  THelp1Form* GetHelpForm();
  TKaraokeForm* GetKaraokeForm();
  TPasswordForm* GetPasswordForm();
  TPasswordNeededForm* GetPasswordNeededForm();
  TRefreshForm* GetRefreshForm();
  TRenameFileForm* GetRenameFileForm();
  TTagEditorForm* GetTagEditorForm();
  // Whether the tag editor was made; asking never makes it.
  bool HasTagEditorForm() const { return tagEditorForm_ != nullptr; }
  TUpdatesForm* GetUpdatesForm();
  TRipperForm* GetRipperForm();
  TCoverForm* GetCoverForm();
  TScreenSaverForm* GetScreenSaverForm();
  TCoverFinderForm* GetCoverFinderForm();
  TSongSearchForm* GetSongSearchForm();
  // Whether the song search was made; asking never makes it.
  bool HasSongSearchForm() const { return songSearchForm_ != nullptr; }
  bool HasDuplicatesForm() const { return duplicatesForm_ != nullptr; }
  TPlaylistManagerForm* GetPlaylistManagerForm();
  TDuplicatesForm* GetDuplicatesForm();
  TLanguageForm* GetLanguageForm();
  TAddRadioForm* GetAddRadioForm();
  TGlassForm* GetGlassForm();
  TSpectrumForm* GetSpectrumForm();
  TCoverPlayingForm* GetCoverPlayingForm();
  TSplashScreen* GetSplashScreen();
  void FreeSplashScreen();
  TRootNameForm* GetRootNameForm();
  TTranslationForm* GetTranslationForm();

  // The streaming thread, created without running; it starts on a login request. Owned: it serves
  // the cover cache's streamed pictures and feeds the engine.
  TSpotifyThread* GetSpotifyThread();
  bool HasSpotifyThread() const { return spotifyThread_ != nullptr; }
  // What the thread changes in the windows (the main window), or null; kept for a thread made later.
  void SetSpotifyTargets(SpotifyThreadTargets* targets);
  // Asks the thread to end, waits for it (running the GUI's events, so a hand-over in flight
  // completes) and deletes it. The exit does this before the engine and the cover cache go.
  void EndSpotifyThread();

  // The one radio thread (GUI thread only). Starting joins the thread owned before (its
  // connection given up first by the caller, so the join is short), then records and starts
  // this one.
  void StartRadioThread(std::unique_ptr<QThread> thread);
  // A recorded thread still connects.
  bool HasRadioThread() const;
  // The owned thread, recorded or not; null when none.
  TRadioThread* GetRadioThread() const;
  // Clears the record; the thread stays owned until it is joined.
  void ForgetRadioThread() { radioRecorded_ = false; }
  // Waits for the owned thread and deletes it (a new start and the exit do this).
  void JoinRadioThread();

  // The engine that cannot be built ends the program: logged, told to the
  // user, the log dumped to the data folder, exit code 1.
  [[noreturn]] static void EndForFailedAudioHandler(const QString& message);

 private:
  friend TQuivFactory* GetFactory();
  friend void DeleteFactory();
  static TQuivFactory* instance_;

  // Deletes the remote server, first letting the streaming thread forget it as a receiver.
  void DropRemoteController();

  TMainForm* mainForm_ = nullptr;
  QWidget* mainWindow_ = nullptr;
  TSettingsForm* settingsForm_ = nullptr;
  TAudioHandler* audioHandler_ = nullptr;
  TCoverHandler* coverHandler_ = nullptr;
  TRemoteControlled* remoteController_ = nullptr;
  RemoteTargets* remoteTargets_ = nullptr;
  TVolumeForm* volumeForm_ = nullptr;
  TMultibleEntriesForm* multibleEntriesForm_ = nullptr;
  THelp1Form* helpForm_ = nullptr;
  TKaraokeForm* karaokeForm_ = nullptr;
  TPasswordForm* passwordForm_ = nullptr;
  TPasswordNeededForm* passwordNeededForm_ = nullptr;
  TRefreshForm* refreshForm_ = nullptr;
  TRenameFileForm* renameFileForm_ = nullptr;
  TTagEditorForm* tagEditorForm_ = nullptr;
  TUpdatesForm* updatesForm_ = nullptr;
  TRipperForm* ripperForm_ = nullptr;
  TCoverForm* coverForm_ = nullptr;
  TScreenSaverForm* screenSaverForm_ = nullptr;
  TCoverFinderForm* coverFinderForm_ = nullptr;
  TSongSearchForm* songSearchForm_ = nullptr;
  TPlaylistManagerForm* playlistManagerForm_ = nullptr;
  TDuplicatesForm* duplicatesForm_ = nullptr;
  TLanguageForm* languageForm_ = nullptr;
  TAddRadioForm* addRadioForm_ = nullptr;
  TGlassForm* glassForm_ = nullptr;
  TSpectrumForm* spectrumForm_ = nullptr;
  TCoverPlayingForm* coverPlayingForm_ = nullptr;
  TSplashScreen* splashScreen_ = nullptr;
  TRootNameForm* rootNameForm_ = nullptr;
  TTranslationForm* translationForm_ = nullptr;
  TSpotifyThread* spotifyThread_ = nullptr;
  SpotifyThreadTargets* spotifyTargets_ = nullptr;
  // Owned: deleted once joined.
  QThread* radioThread_ = nullptr;
  bool radioRecorded_ = false;
};

// The factory, created (all slots empty) on the first call.
TQuivFactory* GetFactory();
// Deletes the factory at exit (defined with the products, in qv_app); a later
// GetFactory would make a new, empty one.
void DeleteFactory();
