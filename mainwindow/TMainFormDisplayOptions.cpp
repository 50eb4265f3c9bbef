// The display options of the settings applied to the lists, the library's
// A-Z bar and the radio panel.

#include <QSlider>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "playback/TMyQueue.h"
#include "ui_TMainForm.h"

namespace {

const QString kDefaultAZCharacters = QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool on(const QString& option) { return OptionFlags::isPropertyOn(option); }

}  // namespace

void MainFormAssembly::SetupSongListOptions() {
  // The window resource shows both detail lines; a venue that switched them
  // off must not see them until an option is touched again.
  TQuivSongControl* songs = ui_->QuivSongControl;
  songs->SetShowPlayCount(on(OptionCaption::kShowSongPopularity));
  songs->SetShowTrackNumbers(on(OptionCaption::kShowAndSortByTrackNumbers));
  songs->SetRatings(on(OptionCaption::kShowSongDetails));
}

void TMainForm::SetupVisibleComponents() {
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  ui_->songPositionSlider->setVisible(on(OptionCaption::kShowForwardRewindSlider));
  ui_->Queue->SetCompactView(on(OptionCaption::kUseCompactQueueView));
  ui_->Queue->AlwaysScroll = on(OptionCaption::kAlwaysScroll);
  browser->SetAlignLeft(on(OptionCaption::kLeftAlignLibrary));
  browser->SetAutoSelectSubItems(on(OptionCaption::kAutoSelectSubItemsInLibrary));
  ui_->QuivSongControl->SingleClickSelect = on(OptionCaption::kSingleClickToAddSongToQueue);
  browser->SetShowAllSongsOnHeaderClick(on(OptionCaption::kShowAllSongsWhenSelectingCategory));

  browser->SetAZCharacters(TPropertyStorage::ReadString(
      QStringLiteral("AZ Bar"), QStringLiteral("Characters_") + parts_->translator->SelectedLanguageName(),
      kDefaultAZCharacters));

  // Only the exact text "true" shows the panel.
  const bool radio = TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("radioPanel_Visible"),
                                                  QStringLiteral("false")) == QStringLiteral("true");
  ui_->radioPanel->setVisible(radio);
  if (!radio) return;

  const QString station =
      TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("PlayingRadio"), QString());
  if (station.isEmpty()) {
    ShowNoStationChosen();
    return;
  }
  for (QTreeWidgetItemIterator node(ui_->radioTreeView); *node; ++node) {
    if ((*node)->text(0) != station) continue;
    ui_->radioTreeView->setCurrentItem(*node);
    PlayRadioNode(*node);
    EnableSecondTimer();
    return;
  }
}
