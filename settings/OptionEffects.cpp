/*
 * Turns a changed tick in the settings list into an immediate change of the running program. Apply
 * takes the selected row, looks for it in one static table of captions and actions, and runs the
 * action found; a row without an entry is tried as a skin button's tooltip. Actions reach the main
 * window through targets_, which may be null, so they check it first. Options that exclude each
 * other untick their counterpart through TSettingsForm::setProperty, and some actions close the
 * dialog once they are done.
 */
#include "settings/OptionEffects.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <vector>

#include "core/DisplayNames.h"
#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "platform/pointer/PointerConfinement.h"
#include "settings/AccessPasswords.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"

using namespace OptionCaption;
using Bar = OptionTargets::Bar;
using ListFlag = OptionTargets::ListFlag;

namespace {
// The cover window's side grows in steps of a 240-pixel cover.
constexpr int kCoverStep = 240;
}  // namespace

// The caption is held by reference, so its string must outlive the static table built from these
// entries.
struct OptionEffects::Effect {
  const QString& caption;
  std::function<void(OptionEffects& self, int row, bool on)> apply;
};

// The confinement is created here because Pointer() and lockPointer dereference it without a
// check; a replacement given to SetPointerConfinement must not be null either.
OptionEffects::OptionEffects(TSettingsForm& dialog, TOptionListModel& options)
    : dialog_(dialog), options_(options), pointer_(std::make_unique<PointerConfinement>()) {}

// Defined here because the header only forward-declares PointerConfinement, and unique_ptr needs
// the complete type to delete it.
OptionEffects::~OptionEffects() = default;

void OptionEffects::SetPointerConfinement(std::unique_ptr<PointerConfinement> service) {
  pointer_ = std::move(service);
}

QRect OptionEffects::CoverPlayingRect(const QRect& monitor) {
  // Integer division rounds down to whole steps. A 1920x1080 monitor gives 1080 / 240 = 4 steps,
  // so the side is 960 and the square starts 480 pixels from the left and 60 from the top.
  const int side = monitor.height() / kCoverStep * kCoverStep;
  return QRect(monitor.left() + (monitor.width() - side) / 2, monitor.top() + (monitor.height() - side) / 2,
               side, side);
}

QString OptionEffects::RestartCommand(const QString& appDir, bool windowed) {
  QString command = appDir + QStringLiteral("/TheQorvane restart");
  if (windowed) command += QStringLiteral(" windowed");
  return command;
}

// The table is built on the first call and then shared by every OptionEffects object, which is why
// actions receive self as an argument instead of capturing it. The helper lambdas die when this
// function returns, so whatever an action needs later must be captured by value.
const OptionEffects::Effect* OptionEffects::effects(int& count) {
  // Each effect that reaches beyond the dialog needs the main window's targets.
  const auto onTargets = [](auto&& action) {
    // With no main window yet, the action does nothing and the tick alone changes.
    return [action](OptionEffects& self, int, bool on) {
      if (self.targets_) action(*self.targets_, on);
    };
  };
  const auto entries = [&](Bar bar, QList<int> indexes) {
    return onTargets(
        [bar, indexes](OptionTargets& t, bool on) { t.SetIconBarEntriesVisible(bar, indexes, on); });
  };
  const auto listFlag = [&](ListFlag flag) {
    return onTargets([flag](OptionTargets& t, bool on) { t.SetListFlag(flag, on); });
  };
  const auto password = [](AccessLock lock) {
    return [lock](OptionEffects& self, int, bool on) { self.setPassword(lock, on); };
  };
  // Entry indexes count separately for each bar, so both the main and the exit bar start at 0. One
  // tick may switch several entries, as the volume up and down icons do with 11 and 12.
  static const std::vector<Effect> table = {
      {kShowIconBar, onTargets([](OptionTargets& t, bool on) { t.SetIconBarVisible(Bar::Main, on); })},
      {kShowExitIconBar, onTargets([](OptionTargets& t, bool on) { t.SetIconBarVisible(Bar::Exit, on); })},
      {kShowSettingsIcon, entries(Bar::Main, {0})},
      {kShowPlayNextSongIcon, entries(Bar::Main, {1})},
      {kShowPauseIcon, entries(Bar::Main, {2})},
      {kShowRandomSelect10SongsIcons, entries(Bar::Main, {3})},
      {kShowSearchIcon, entries(Bar::Main, {4})},
      {kShowClearPlaylistIcon, entries(Bar::Main, {5})},
      {kShowPlaylistManagerIcon, entries(Bar::Main, {6})},
      {kShowRadioIcon, entries(Bar::Main, {7})},
      {kShowCdRipperIcon, entries(Bar::Main, {8})},
      {kShowChangeVisualizationIcon, entries(Bar::Main, {9})},
      {kShowChangeVolumeIcon, entries(Bar::Main, {10})},
      {kShowVolumeUpDownIcons, entries(Bar::Main, {11, 12})},
      {kShowHelpIcon, entries(Bar::Exit, {0})},
      {kShowMinimizeIcon, entries(Bar::Exit, {1})},
      {kShowExitIcon, entries(Bar::Exit, {2})},
      {kShowSleepTimerIcon, entries(Bar::Exit, {3})},
      {kShowShutdownWindowsIcon, entries(Bar::Exit, {4})},
      {kUseId3TagsIfAvailable, [](OptionEffects& self, int, bool) { self.rebuildLibrary(); }},
      {kShowFullScreenVideoOnSecondaryMonitor,
       [](OptionEffects& self, int, bool on) { self.secondMonitorVideo(on); }},
      {kShowFullScreenVisualisationOnSecondaryMonitor,
       [](OptionEffects& self, int, bool on) { self.secondMonitorVisualisation(on); }},
      {kShowForwardRewindSlider,
       onTargets([](OptionTargets& t, bool on) { t.SetPositionSliderVisible(on); })},
      {kShowPlayNowButtonInSearchDialog,
       onTargets([](OptionTargets& t, bool on) { t.SetSearchPlayNowVisible(on); })},
      {kUseCompactQueueView, listFlag(ListFlag::QueueCompactView)},
      {kAlwaysScroll, listFlag(ListFlag::QueueAlwaysScroll)},
      {kLeftAlignLibrary, listFlag(ListFlag::AlignLeft)},
      {kShowDragZone, onTargets([](OptionTargets& t, bool on) { t.SetDragZone(on); })},
      {kShowSplashScreenDuringStartup,
       [](OptionEffects&, int, bool on) {
         // Only the stored value changes, so this needs no main window.
         TPropertyStorage::WriteBool(QStringLiteral("TMainForm"), QStringLiteral("ShowSplash"), on);
       }},
      {kShowCoverImagesOnSecondaryMonitor,
       [](OptionEffects&, int, bool on) {
         // Ticking this option unticks the playing cover, and playingCover does the same the other
         // way round. Unticking either leaves the other as it is.
         if (on) TSettingsForm::setProperty(kShowPlayingCoverOnSecondaryMonitor, false);
       }},
      {kShowCoversInQueue, listFlag(ListFlag::QueueShowsCovers)},
      {kShowPlayingCoverOnSecondaryMonitor, [](OptionEffects& self, int, bool on) { self.playingCover(on); }},
      {kShowEmbeddedCoverImages, [](OptionEffects& self, int, bool) { self.restart(); }},
      {kShowSongPopularity, listFlag(ListFlag::ShowPlayCount)},
      {kShowSongDetails, listFlag(ListFlag::ShowRatings)},
      {kAutoSelectSubItemsInLibrary, listFlag(ListFlag::AutoSelectSubItems)},
      {kSingleClickToAddSongToQueue, listFlag(ListFlag::SingleClickSelect)},
      {kShowAllSongsWhenSelectingCategory, listFlag(ListFlag::ShowAllSongsOnHeaderClick)},
      {kSetFirstLetterOnAllWordsToUppercase,
       [](OptionEffects& self, int, bool on) {
         // The letter rule has to be set before the rebuild, so that the rebuilt library uses it.
         // It is also set when rebuildLibrary returns early.
         SetFirstLetterToUppercase(on);
         self.rebuildLibrary();
       }},
      {kFadeBetweenSongs, [](OptionEffects& self, int, bool on) { self.setFadeControlsEnabled(on); }},
      {kShowClock, listFlag(ListFlag::ShowClock)},
      {kUse24HourClock, listFlag(ListFlag::Show24HourClock)},
      {kShowAndSortByTrackNumbers, onTargets([](OptionTargets& t, bool on) {
         t.SetListFlag(ListFlag::ShowTrackNumbers, on);
         t.ClearLibrarySelection();
       })},
      {kLockMouseCursorInsideTheApplication,
       [](OptionEffects& self, int row, bool on) { self.lockPointer(row, on); }},
      {kPasswordProtectSettings, password(AccessLock::Settings)},
      {kPasswordProtectShortcuts, password(AccessLock::Shortcuts)},
      {kPasswordProtectExit, password(AccessLock::Exit)},
      {kPasswordProtectChangeVolumeDialog, password(AccessLock::Volume)},
      {kChooseFromPlaylistIfQueueIsEmpty, [](OptionEffects& self, int, bool on) { self.choosePlaylist(on); }},
      {kRandomPlayIfQueueIsEmpty,
       [](OptionEffects&, int, bool on) {
         // The counterpart of choosePlaylist, which unticks this option when its own is ticked.
         if (on) TSettingsForm::setProperty(kChooseFromPlaylistIfQueueIsEmpty, false);
       }},
      {kEnableCreditMode, onTargets([](OptionTargets& t, bool on) {
         t.SetQueueCreditMode(on, Translate(on ? QStringLiteral("Credit:") : QStringLiteral("Queue:")));
       })},
      {kUseCustomLibraryGraphics, onTargets([](OptionTargets& t, bool) { t.ReloadSkin(); })},
  };
  count = int(table.size());
  return table.data();
}

// The model must already hold the new tick when this is called, because the state is read back
// from the selected row and not passed in.
void OptionEffects::Apply() {
  const int row = options_.selectedRow();
  if (row < 0) return;
  const bool on = isOn(row);
  Log::message(QStringLiteral("Settings: Changing property %1, to=%2")
                   .arg(options_.rowText(row), on ? QStringLiteral("-1") : QStringLiteral("0")));
  int count = 0;
  const Effect* table = effects(count);
  for (int i = 0; i < count; ++i) {
    // Rows are found by caption on each call, so the table does not depend on the order of the
    // rows in the list.
    if (options_.FindProperty(table[i].caption) == row) {
      table[i].apply(*this, row, on);
      return;
    }
  }
  // Options without an immediate effect also end up here; they change nothing unless a skin
  // button's tooltip equals their text.
  applySkinButton(row);
}

bool OptionEffects::isOn(int row) const { return options_.isRowChecked(row); }

void OptionEffects::applySkinButton(int row) {
  if (!targets_) return;
  const QString text = options_.rowText(row);
  for (QWidget* button : targets_->SkinButtons()) {
    // The tooltip is the only link between a row and its button, so it must equal the row text
    // exactly. Null buttons are skipped and the first match ends the search.
    if (!button || button->toolTip() != text) continue;
    button->setVisible(isOn(row));
    // The key comes from the object name: a button named "play" would be stored as "play_On".
    TPropertyStorage::WriteBool(QStringLiteral("Buttons"), button->objectName() + QStringLiteral("_On"),
                                isOn(row));
    return;
  }
}

void OptionEffects::closeDialog() {
  if (dialog_.isVisible()) dialog_.close();
}

void OptionEffects::rebuildLibrary() {
  // During start-up (the standard settings) the check alone changes; the import reads it.
  if (!targets_ || !targets_->Started()) return;
  targets_->RebuildLibrary();
  closeDialog();
}

// Only prepares the restart: the command must be in restartCmd, and the window mode read, before
// the main window is told to close. Nothing here starts the new process.
void OptionEffects::restart() {
  if (!targets_ || !targets_->Started()) return;
  restartCmd = RestartCommand(APPDIR, targets_->Windowed());
  Log::message(QStringLiteral("Settings: Restarting <%1>").arg(restartCmd));
  closeDialog();
  targets_->CloseMainWindow();
}

void OptionEffects::secondMonitorVideo(bool on) {
  if (!targets_) return;
  if (on) {
    targets_->ShowSpectrumWindow(targets_->FirstNonPrimaryMonitor());
  } else if (!TSettingsForm::isPropertyOn(kShowFullScreenVisualisationOnSecondaryMonitor)) {
    targets_->CloseSpectrumWindow();
  }
}

void OptionEffects::secondMonitorVisualisation(bool on) {
  if (!targets_) return;
  if (on) {
    const int monitor = targets_->FirstNonPrimaryMonitor();
    targets_->SetSecondaryMonitorRes();
    targets_->ShowSpectrumWindow(monitor);
  } else {
    // The resolution is restored even if the video option keeps the window open.
    targets_->RestoreSecondaryMonitorRes();
    if (!TSettingsForm::isPropertyOn(kShowFullScreenVideoOnSecondaryMonitor)) targets_->CloseSpectrumWindow();
  }
  // The plug-in is started again for its new place. The switch reads on for "Classic".
  const auto* visualSwitch = dialog_.findChild<QAbstractButton*>(QStringLiteral("visualSlider"));
  if (visualSwitch && !visualSwitch->isChecked()) dialog_.visualComboBoxChange();
}

void OptionEffects::playingCover(bool on) {
  if (!targets_) return;
  if (!on) {
    targets_->ParkCoverPlayingWindow();
    return;
  }
  // The two cover options exclude each other, so the other one goes off before the monitor is
  // looked up.
  TSettingsForm::setProperty(kShowCoverImagesOnSecondaryMonitor, false);
  const QRect monitor = targets_->SecondaryMonitorRect();
  // An empty rectangle means there is no second monitor; a height of 0 would otherwise give a
  // square with side 0.
  if (monitor.isEmpty()) {
    Log::message(QStringLiteral("Settings: No secondary monitor for the playing cover"));
    return;
  }
  targets_->PlaceCoverPlayingWindow(CoverPlayingRect(monitor));
}

// The pointer is confined only if the option is ticked, its row is enabled and a main window can
// supply the bounds. Every other case releases it, even if it was not confined.
void OptionEffects::lockPointer(int row, bool on) {
  if (targets_ && on && options_.isRowEnabled(row)) {
    pointer_->Confine(targets_->MainWindowBounds());
    closeDialog();
  } else {
    pointer_->Release();
  }
}

// The second timer is off while a playlist is being chosen. Both outcomes must reach
// EnableSecondTimer, so no return may be added in between. If none is chosen, this option is
// unticked again and random play stays off as well.
void OptionEffects::choosePlaylist(bool on) {
  if (!on || !targets_) return;
  targets_->DisableSecondTimer();
  TSettingsForm::setProperty(kRandomPlayIfQueueIsEmpty, false);
  if (!targets_->ChooseRandomPlaylist()) TSettingsForm::setProperty(kChooseFromPlaylistIfQueueIsEmpty, false);
  targets_->EnableSecondTimer();
}

// Switching off overwrites the stored password with an empty string. Without a main window nobody
// can be asked, which counts as a cancelled entry.
void OptionEffects::setPassword(AccessLock lock, bool on) {
  const QString key = AccessPasswords::KeyOf(lock);
  if (!on) {
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), key, QString());
    return;
  }
  const std::optional<QString> typed = targets_ ? targets_->AskNewPassword() : std::nullopt;
  // An empty or "0" password would guard nothing behind a ticked lock: it
  // counts as cancelled, and the lock goes off again.
  if (!typed || AccessPasswords::MeansNoPassword(*typed)) {
    Log::message(QStringLiteral("Settings: No new password for <%1>, the lock stays off").arg(key));
    TSettingsForm::setProperty(AccessPasswords::OptionOf(lock), false);
    return;
  }
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"), key, *typed);
  // The log names the storage key and leaves the password out.
  Log::message(QStringLiteral("Settings: New password for <%1>").arg(key));
  closeDialog();
}

void OptionEffects::setFadeControlsEnabled(bool on) {
  // The controls are found by object name, so these strings must match the dialog's. A name that
  // is not found is skipped silently.
  for (const char* name : {"trackBarFadeTime", "trackBarOverlap", "fadeLabel", "overlapLabel"}) {
    if (auto* control = dialog_.findChild<QWidget*>(QLatin1String(name))) control->setEnabled(on);
  }
}
