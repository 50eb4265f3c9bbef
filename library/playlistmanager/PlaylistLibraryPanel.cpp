#include "library/playlistmanager/PlaylistLibraryPanel.h"

PlaylistLibraryPanel::PlaylistLibraryPanel(PlaylistLibraryHost&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel2"));
}

PlaylistLibraryPanel::~PlaylistLibraryPanel() = default;

void PlaylistLibraryPanel::SetPartner(PlaylistLibraryPartner&) {}
void PlaylistLibraryPanel::DetachPartner() {}
void PlaylistLibraryPanel::SetDialogs(PlaylistDialogs&) {}
void PlaylistLibraryPanel::RefreshLibrary() {}
void PlaylistLibraryPanel::MarkRefreshNeeded() {}
bool PlaylistLibraryPanel::IsRefreshNeeded() const { return true; }
bool PlaylistLibraryPanel::IsPlaylistThreadRunning() const { return false; }
void PlaylistLibraryPanel::StopAndWaitForPlaylistThread() {}
void PlaylistLibraryPanel::PrepareShow() {}
void PlaylistLibraryPanel::StopPreview() {}
