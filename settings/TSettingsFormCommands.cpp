// The settings dialog's small commands: the hand-overs of the "More Options"
// page, the first-run hint and the enabling of its controls.

#include <QAbstractButton>
#include <QComboBox>
#include <QListView>
#include <QRadioButton>
#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "core/ShowMessageDialog.h"
#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/RadioStationFile.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
// The first-run hint stays a minute: the operator is new to the player.
constexpr int kFirstRunHintMs = 60000;
constexpr int kMessageError = 16;
constexpr int kMessageWarning = 48;
}  // namespace

// Takes a station from picked file to tree node in steps that can each end the command. Nothing is
// copied until title and genre are both filled in, so cancelling or leaving a field empty leaves
// the disk as it was.
void TSettingsForm::addRadioClick() {
  if (!stationAdding_) {
    Log::message(QStringLiteral("Add radio station: no station dialog"));
    return;
  }
  const QString file = stationAdding_->PickRadioFile();
  if (file.isEmpty()) return;
  // The title taken from the file is only the dialog's starting text; AskStation fills in both
  // strings, and the genre starts empty.
  QString station = RadioStationFile::OfferedTitle(file);
  QString genre;
  if (!stationAdding_->AskStation(station, genre)) return;
  if (station.isEmpty() || genre.isEmpty()) {
    ShowMessageDialog(Translate(QStringLiteral("You need to fill out all fields! Please try again...")),
                      Translate(QStringLiteral("Error occured!")), kMessageError);
    return;
  }
  const RadioStationFile::Outcome outcome = RadioStationFile::CopyIntoGenre(file, genre);
  // An empty copiedPath is the sign of failure; the outcome then brings its own text and caption,
  // and its warning flag picks the milder icon.
  if (outcome.copiedPath.isEmpty()) {
    ShowMessageDialog(outcome.message, outcome.caption, outcome.warning ? kMessageWarning : kMessageError);
    return;
  }
  // The node gets the path of the copy, not of the picked file, so the tree does not depend on the
  // place the user picked from.
  stationAdding_->AddStationNode(genre, station, outcome.copiedPath);
}

void TSettingsForm::SpeedButton1Click() {
  if (hooks_) hooks_->ShowHelp();
}

void TSettingsForm::playlistManagerButtonClick() {
  if (isVisible()) close();
  if (hooks_) hooks_->ShowPlaylistManager();
}

// Collects the controls afresh on each call, so widgets added later are included. The search goes
// through all nested children; the window() test drops those that sit in a separate window owned
// by this dialog, and SpeedButton2 is left out so that it keeps its state while the rest is
// disabled.
QList<QWidget*> TSettingsForm::SwitchableControls() const {
  QList<QWidget*> controls;
  for (QWidget* child : findChildren<QWidget*>()) {
    const bool follows = qobject_cast<QComboBox*>(child) || qobject_cast<QRadioButton*>(child) ||
                         qobject_cast<QAbstractButton*>(child) || child == ui_->propertyListView;
    if (follows && child != ui_->SpeedButton2 && child->window() == this) controls << child;
  }
  return controls;
}

// Enables every collected control whatever its state was before. RootsListBoxClick comes after the
// loop so that the loop cannot overwrite what it sets.
void TSettingsForm::EnableControls() {
  for (QWidget* control : SwitchableControls()) control->setEnabled(true);
  RootsListBoxClick();
}

// Calls are not counted: one EnableControls undoes any number of these.
void TSettingsForm::DisableControls() {
  for (QWidget* control : SwitchableControls()) control->setEnabled(false);
}

// Acts only when the roots list has exactly one top-level item. With none or two it returns before
// the flag is set, so a later activation can still show the hint.
void TSettingsForm::FormActivate() {
  if (firstRunHintShown_ || ui_->RootsListView->topLevelItemCount() != 1) return;
  // Set before the hooks and the balloon run, so an activation they cause returns at the top. It
  // also stays set when there is no balloon to show.
  firstRunHintShown_ = true;
  if (hooks_) hooks_->AddAllSubLibrary();
  // findText gives -1 when this skin is not listed, which leaves the box without a selection.
  ui_->SkinsComboBox->setCurrentIndex(ui_->SkinsComboBox->findText(QStringLiteral("The Qorvane")));
  TBalloonHint* balloon = hooks_ ? hooks_->Balloon() : nullptr;
  if (!balloon) return;
  balloon->SetDuration(kFirstRunHintMs);
  const QString text =
      Translate(
          QStringLiteral("Specify the location of your music or video files, by adding a music root.")) +
      QLatin1Char('\n') +
      Translate(QStringLiteral(
          "If your music is stored on different drives or in different folders, just add more roots.")) +
      QLatin1Char('\n') + Translate(QStringLiteral("Click me to continue!"));
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Information,
                               Translate(QStringLiteral("Adding music roots")), text, 300, 50, 50,
                               ui_->AddRootButton, TBalloonHint::Arrow::TopRight);
}

void TSettingsForm::resetSettingsButtonClick() {
  if (ShowMessageDialog(Translate(QStringLiteral("Do you realy want to reset all settings?")),
                        Translate(QStringLiteral("Resetting the settings")), kMessageYesNoQuestion) != kMessageAnswerYes)
    return;
  // From here on no setting is written; the data folder goes when the window is destroyed.
  restartCmd = QStringLiteral("ResetSettings");
  Log::message(QStringLiteral("Settings: Resetting every setting"));
  if (isVisible()) close();
  // restartCmd is already set here, so code that runs during either close can see it. Without
  // targets only this dialog closes.
  if (OptionTargets* targets = effects_->Targets()) targets->CloseMainWindow();
}
