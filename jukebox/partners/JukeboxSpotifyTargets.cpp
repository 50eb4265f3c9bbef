#include "jukebox/partners/JukeboxSpotifyTargets.h"

#include "core/TQuivFactory.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TSongSearchForm.h"
#include "settings/ServicePages.h"
#include "settings/TSettingsForm.h"

JukeboxSpotifyTargets::JukeboxSpotifyTargets(LibraryViews& views, LibraryWindow& window, MainLibrary& library,
                                             TSettingsForm& settings, TQuivFactory& factory)
    : views_(views), window_(window), library_(library), settings_(settings), factory_(factory) {
  factory_.SetSpotifyTargets(this);
}

// The factory is deleted before the window at exit, so the one it was given may be gone: the
// current one is told (a later GetFactory makes an empty one that holds no targets).
JukeboxSpotifyTargets::~JukeboxSpotifyTargets() { GetFactory()->SetSpotifyTargets(nullptr); }

void JukeboxSpotifyTargets::SetSearchStreamingButtonsVisible(bool visible) {
  factory_.GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}

void JukeboxSpotifyTargets::EndLoginProgress(bool switchOff) {
  settings_.Services().EndLoginProgress(switchOff);
}

void JukeboxSpotifyTargets::AddSpotifyLibrary(const std::vector<TSongPtr>& songs) {
  library_.Edits().AddSpotifyLibrary(songs);
}

// The streamed songs stay listed after a logout: they play again at the next login.
void JukeboxSpotifyTargets::RemoveSpotifyLibrary() {}

void JukeboxSpotifyTargets::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                          qint64 ms) {
  window_.ShowQueueHint(title, text, image, ms);
}

void JukeboxSpotifyTargets::StreamedCoverArrived(const QString& fileName) {
  TCoverHandler* covers = factory_.GetCoverHandler();
  covers->Lock();
  covers->ForgetSongCovers(fileName);
  covers->Unlock();
  views_.RepaintLists();
}
