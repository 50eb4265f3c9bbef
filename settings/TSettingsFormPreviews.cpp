// The "Colors and Fonts" page's previews: copies of the library, song and
// queue lists holding two sample songs, so a font or colour change shows at once.

#include <QImage>
#include <QTreeWidget>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TSong.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

void TSettingsForm::PreparePreviews() {
  const QString category = QStringLiteral("Category");
  TQuivLibraryControl* library = ui_->QuivLibraryControl;
  library->SetShowCovers(false);
  library->SetShowSubItems(true);
  library->SetAlignLeft(true);
  library->SetAutoSelectSubItems(true);
  library->SetTitle(QStringLiteral("Library"));
  TBrowseTree& tree = library->Tree();
  tree.AddSubLibrary(QStringLiteral("All"), 0);
  const int sample = tree.AddSubLibrary(category, -1);
  tree.ShowSubLibrary(0, false);
  tree.ShowSubLibrary(sample, true);
  tree.SetSubLibrary(sample);

  TQuivSongControl* songs = ui_->QuivSongControl;
  songs->SetShowSubItems(false);
  songs->SetShowCovers(false);
  songs->SetAlignLeft(true);
  songs->SetTitle(QStringLiteral("Songs"));

  TMyQueue* queue = ui_->Queue;
  queue->SetShowSubItems(false);
  queue->SetShowCovers(isPropertyOn(QStringLiteral("____Show covers in queue")));
  queue->SetAlignLeft(true);
  queue->SetTitle(QStringLiteral("Queue"));

  for (const QString& title : {QStringLiteral("Track 1"), QStringLiteral("Track 2")}) {
    auto song = std::make_shared<TSong>(title, QStringLiteral("Artist"), QStringLiteral("Album"), QString(),
                                        QString(), QString(), QString(), category, 400, 3);
    tree.AddSong(QStringLiteral("Artist"), QStringLiteral("Album"), song, true);
  }
  tree.SetSelection(0, -1);
  // The song preview lists the sample row, both songs under their album.
  TLibrary* shown = tree.GetLibrary(sample);
  if (shown && shown->Items.Count() > 0) songs->SetSongs(shown->Items.Objects(0), -1, true);

}

// The lists draw over the picture behind them, as they do over the main window's; here that is
// plain black, which the skin's light fonts read on. Done at the first showing, where the page is
// first seen: setting it shows a list, so only the library preview stays shown.
void TSettingsForm::DressPreviews() {
  if (previewsDressed_) return;
  previewsDressed_ = true;
  QImage black(ui_->QuivLibraryControl->size(), QImage::Format_ARGB32_Premultiplied);
  black.fill(Qt::black);
  for (TQuivListControl* list : {static_cast<TQuivListControl*>(ui_->QuivLibraryControl),
                                 static_cast<TQuivListControl*>(ui_->QuivSongControl),
                                 static_cast<TQuivListControl*>(ui_->Queue)})
    list->SetBackgroundImage(black);
  ui_->QuivSongControl->hide();
  ui_->Queue->hide();
}

TQuivLibraryControl* TSettingsForm::PreviewLibrary() const { return ui_->QuivLibraryControl; }
TQuivSongControl* TSettingsForm::PreviewSongs() const { return ui_->QuivSongControl; }
TMyQueue* TSettingsForm::PreviewQueue() const { return ui_->Queue; }
QTreeWidget* TSettingsForm::StationTree() const { return ui_->radioTreeView; }
