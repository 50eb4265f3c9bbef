// The main window's icon bars (built once from Icons.zip, their entries shown
// by the options) and the skin's pieces of the three lists.

#include <QThread>
#include <array>

#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormIconCommands.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/ListSkinPieces.h"
#include "mainwindow/skin/SkinArchives.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

// One icon-bar entry: its picture "Icons/64x64/<name>.png", its caption before
// translation, the command it runs and the option that shows it.
struct IconCommand {
  // Also the picture's file name: "Next" becomes "Icons/64x64/Next.png", both in the list
  // LoadIcons decodes ahead and in AddIconImage, so the spelling must match the archive.
  const char* name;
  const char* caption;
  const char* handlerName;
  void (TMainForm::*handler)();
  // Holds the address of the option's caption, not a copy: the table can be initialised before
  // that string is constructed, and showEntries reads it only when the options are applied.
  const QString* option;
};

// The handler's name is spelled once, so the log names what runs.
#define QV_ICON(name, caption, handler, option) \
  { name, caption, #handler, &TMainForm::handler, &OptionCaption::option }

// A row's position is its entry number: LoadIcons fills the bar in this order, and showEntries and
// runEntry index the table with the same number. Entry 2 is Pause in all three. The array size
// must equal the number of rows; with too few, the remaining ones hold null pointers that
// showEntries would dereference.
const std::array<IconCommand, 13> kCommandBar = {{
    QV_ICON("Settings", "Settings", settingsButtonClick, kShowSettingsIcon),
    QV_ICON("Next", "Skip song", nextButtonClick, kShowPlayNextSongIcon),
    QV_ICON("Pause", "Pause/Resume", pauseButtonClick, kShowPauseIcon),
    QV_ICON("Random", "Random select 10 songs", RandomSelect10ActionExecute, kShowRandomSelect10SongsIcons),
    QV_ICON("Search", "Find Songs", menuSearchButtonClick, kShowSearchIcon),
    QV_ICON("ClearPlaylist", "Clear Playlist", clearButtonClick, kShowClearPlaylistIcon),
    QV_ICON("Playlist", "Playlist Manager", PlaylistButton1Click, kShowPlaylistManagerIcon),
    QV_ICON("Radio", "Internet Radio On/Off", radioButtonClick, kShowRadioIcon),
    QV_ICON("CD-Ripper", "CD-Ripper", ripCDButtonClick, kShowCdRipperIcon),
    QV_ICON("Visualization", "Change Visualization", VisualizationButton1Click, kShowChangeVisualizationIcon),
    QV_ICON("Volume", "Volume Control", volumeButton1Click, kShowChangeVolumeIcon),
    // Both volume steps follow one option.
    QV_ICON("VolumeUp", "Volume Up", volUpBtnClick, kShowVolumeUpDownIcons),
    QV_ICON("VolumeDown", "Volume Down", volDownBtnClick, kShowVolumeUpDownIcons),
}};

// Numbered from 0 on its own, so entry 2 is Exit here but Pause in kCommandBar; a number means
// nothing without its bar.
const std::array<IconCommand, 5> kExitBar = {{
    QV_ICON("Help", "Help", helpButtonClick, kShowHelpIcon),
    QV_ICON("Minimize", "Minimize Application", MinimizeClick, kShowMinimizeIcon),
    QV_ICON("Exit", "Exit Application", exitButtonClick, kShowExitIcon),
    QV_ICON("Sleep", "Sleep timer", sleepBtnClick, kShowSleepTimerIcon),
    QV_ICON("Shutdown", "Shutdown Windows", shutdownBtnClick, kShowShutdownWindowsIcon),
}};

#undef QV_ICON

// Logs the entry's handler by name and runs it; an entry beyond the table runs nothing.
template <std::size_t N>
void runEntry(TMainForm& window, const std::array<IconCommand, N>& commands, int entry) {
  // For the exit bar N is 5: entries 0 to 4 run, -1 and 5 return here.
  if (entry < 0 || entry >= int(N)) return;
  const IconCommand& command = commands[entry];
  // Logged before the call, since a handler may stay inside a modal window, as ripCDButtonClick
  // does, or close the main window.
  Log::message(QStringLiteral("Icon bar: ") + QString::fromLatin1(command.handlerName));
  (window.*command.handler)();
}

// Only flags the entries and never removes one, so their positions keep matching the table while
// some are hidden.
template <std::size_t N>
void showEntries(TQuivIconBarControl* bar, const std::array<IconCommand, N>& commands) {
  std::vector<QuivIcon>& entries = bar->GetQuivIconList();
  // Stops at the shorter of the two, so a bar whose list is still empty is left as it is.
  for (std::size_t i = 0; i < entries.size() && i < N; ++i) {
    entries[i].Visible = OptionFlags::isPropertyOn(*commands[i].option);
  }
  // Comes after the loop so that the bar is measured with every flag already set.
  bar->CalcBarSize();
}

}  // namespace

TQuivIconBarControl* TMainForm::commandBar() const { return ui_->QuivIconBarControl1; }
TQuivIconBarControl* TMainForm::exitBar() const { return ui_->QuivExitIconBar; }

// Fills both bars with all their entries, whatever the options say; SetupIconBars sets which of
// them show and has to run after this, as it works on the lists built here.
void TMainForm::LoadIcons() {
  QString why;
  // A failure is logged and does not stop the method: the entries, captions and clicks are still
  // set up.
  if (!parts_->skinArchives->OpenIcons(APPDIR + QStringLiteral("/Icons.zip"), &why)) {
    Log::error(QStringLiteral("LoadIcons: ") + why);
  }
  // Decoded on a helper from the last one read on, while this thread reads
  // from the first: they meet half-way.
  QStringList pictures = {QStringLiteral("Icons/32x32/LibrarySearchOver.png"),
                          QStringLiteral("Icons/32x32/LibrarySearch.png")};
  // The list is the exact reverse of the reading order below: 2 search pictures, 5 of the exit
  // bar, 13 of the command bar, 20 in all, ending with Settings, which is read first. A change to
  // the build order has to be mirrored here.
  for (auto bar = kExitBar.rbegin(); bar != kExitBar.rend(); ++bar)
    pictures << QStringLiteral("Icons/64x64/%1.png").arg(QLatin1String(bar->name));
  for (auto bar = kCommandBar.rbegin(); bar != kCommandBar.rend(); ++bar)
    pictures << QStringLiteral("Icons/64x64/%1.png").arg(QLatin1String(bar->name));
  parts_->skinArchives->DecodeIconsAhead(pictures);
  // Generic because the two tables have different array types, one of 13 rows and one of 5.
  auto build = [this](const auto& commands) {
    std::vector<QuivIcon> list;
    for (const IconCommand& command : commands) {
      parts_->assembly->AddIconImage(list, QString::fromLatin1(command.caption), QString::fromLatin1(command.name));
    }
    return list;
  };
  // Made once and kept when the icons are loaded again: both bars are given its raw pointer, which
  // replacing the object would invalidate.
  if (!parts_->iconCommands) parts_->iconCommands = std::make_unique<MainFormIconCommands>(*this);
  ui_->QuivIconBarControl1->SetQuivIconList(build(kCommandBar));
  ui_->QuivIconBarControl1->SetClicks(parts_->iconCommands.get());
  ui_->QuivExitIconBar->SetQuivIconList(build(kExitBar));
  ui_->QuivExitIconBar->SetClicks(parts_->iconCommands.get());

  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  browser->SetPictureSearch(parts_->assembly->LoadIconImage(QStringLiteral("Icons/32x32/LibrarySearch.png")));
  browser->SetPictureSearchOver(
      parts_->assembly->LoadIconImage(QStringLiteral("Icons/32x32/LibrarySearchOver.png")));
}

// One object takes the clicks of both bars, so the sender picks the table; a click from any other
// bar does nothing.
void MainFormIconCommands::IconClicked(TQuivIconBarControl* sender, int entry) {
  if (sender == window_.commandBar()) {
    runEntry(window_, kCommandBar, entry);
  } else if (sender == window_.exitBar()) {
    runEntry(window_, kExitBar, entry);
  }
}

void MainFormAssembly::AddIconImage(std::vector<QuivIcon>& list, const QString& caption, const QString& name) {
  QuivIcon icon;
  // Stores the translated text, in the language in force at this moment, not the caption from the
  // table.
  icon.Caption = Translate(caption);
  icon.Image = LoadIconImage(QStringLiteral("Icons/64x64/") + name + QStringLiteral(".png"));
  list.push_back(std::move(icon));
}

QImage MainFormAssembly::LoadIconImage(const QString& name) {
  return parts_->skinArchives->LoadIconImage(name);
}

// Changes only the visibility flags and bar sizes, so it can run again after an option change
// without reading any picture.
void TMainForm::SetupIconBars() {
  showEntries(ui_->QuivIconBarControl1, kCommandBar);
  showEntries(ui_->QuivExitIconBar, kExitBar);
}

// All three lists are dereferenced unconditionally, so none may be null.
void MainFormAssembly::LoadAndSetupControlers(TQuivLibraryControl* library, TQuivSongControl* songs,
                                              TMyQueue* queue) {
  // Decoded once per load; every list keeps its own copy.
  ListSkinPieces::HandOut([this](const QString& member) { return window_->LoadImage(member); }, *library,
                          *songs, *queue);
}

// The settings dialog's preview lists get the same skin pieces as the main window's, so the
// preview matches the current skin. Each call is a load of its own, so the pieces are handed out
// twice.
void TMainForm::LoadAndSetupLibraryGraphics() {
  parts_->assembly->LoadAndSetupControlers(ui_->QuivLibraryControl, ui_->QuivSongControl, ui_->Queue);
  TSettingsForm* settings = parts_->settingsForm;
  parts_->assembly->LoadAndSetupControlers(settings->PreviewLibrary(), settings->PreviewSongs(),
                                           settings->PreviewQueue());
  Log::message(QStringLiteral("LoadAndSetupLibraryGraphics Done"));
}
