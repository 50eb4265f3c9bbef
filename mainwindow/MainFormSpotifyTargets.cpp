#include "mainwindow/MainFormSpotifyTargets.h"

#include "core/TQuivFactory.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TSongSearchForm.h"
#include "settings/ServicePages.h"
#include "settings/TSettingsForm.h"

MainFormSpotifyTargets::MainFormSpotifyTargets(LibraryViews& views, LibraryWindow& window,
                                               MainLibrary& library, TSettingsForm& settings,
                                               TQuivFactory& factory)
    : views_(views), window_(window), library_(library), settings_(settings), factory_(factory) {
  factory_.SetSpotifyTargets(this);
}

// The factory is deleted before the window at exit, so the one it was given may be gone: the
// current one is told (a later GetFactory makes an empty one that holds no targets).
MainFormSpotifyTargets::~MainFormSpotifyTargets() { GetFactory()->SetSpotifyTargets(nullptr); }

void MainFormSpotifyTargets::SetSearchStreamingButtonsVisible(bool visible) {
  factory_.GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}

void MainFormSpotifyTargets::EndLoginProgress(bool switchOff) {
  settings_.Services().EndLoginProgress(switchOff);
}

void MainFormSpotifyTargets::AddSpotifyLibrary(const std::vector<TSongPtr>& songs) {
  library_.Edits().AddSpotifyLibrary(songs);
}

// The streamed songs stay listed after a logout: they play again at the next login.
void MainFormSpotifyTargets::RemoveSpotifyLibrary() {}

void MainFormSpotifyTargets::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                           qint64 ms) {
  window_.ShowQueueHint(title, text, image, ms);
}

void MainFormSpotifyTargets::StreamedCoverArrived(const QString& fileName) {
  TCoverHandler* covers = factory_.GetCoverHandler();
  covers->Lock();
  covers->ForgetSongCovers(fileName);
  covers->Unlock();
  views_.RepaintLists();
}
