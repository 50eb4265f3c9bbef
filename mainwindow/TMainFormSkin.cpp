// The main window's skin: loading an archive, the picture readers and the
// background painting.

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "network/TRipperForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
constexpr int kYes = 6;
constexpr int kYesNo = 4;
}  // namespace

void TMainForm::LoadSkin(const QString& name) {
  // No skin picture is needed larger than the screen, or than the window
  // where it is larger still.
  const QSize screenSize = screen() ? screen()->size() : QSize();
  skinArchives_->SetPictureBound(screenSize.expandedTo(size()));
  skinLoader_->Load(name);
}

bool TMainForm::LoadImage(const QString& name, QImage& picture) {
  return skinArchives_->LoadImage(name, picture);
}

QImage TMainForm::LoadImage(const QString& name) { return skinArchives_->LoadImage(name); }

void TMainForm::SetBackgroundImage(const QImage& picture) { background_.SetPicture(picture); }

SkinLoader::Steps TMainForm::SkinSteps() {
  SkinLoader::Steps steps;
  steps.windowed = [this] { return windowed_; };
  steps.removeSkinButtons = [this] { RemoveSkinButtons(); };
  steps.hideMovableComponents = [this] { HideMovableComponents(); };
  steps.showMovableComponents = [this] { ShowMovableComponents(); };
  steps.setListsUpdating = [this](bool on) { SetListsUpdating(on); };
  steps.playlistFillRunning = [] {
    return GetFactory()->GetPlaylistManagerForm()->IsPlaylistThreadRunning();
  };
  steps.stopPlaylistFill = [] { GetFactory()->GetPlaylistManagerForm()->StopAndWaitForPlaylistThread(); };
  steps.restartPlaylistFill = [] { GetFactory()->GetPlaylistManagerForm()->RefreshLibrary(); };
  steps.confirm = [](const QString& text) { return ShowMessageDialog(text, QString(), kYesNo) == kYes; };
  steps.translate = [](const QString& text) { return Translate(text); };
  steps.setBackgroundPicture = [this](const QImage& picture) { SetBackgroundImage(picture); };
  steps.setBackgroundImage = [this](const QImage& image) { backgroundImage = image; };
  steps.setInfoImage = [this] {
    infoImage = QImage(QStringLiteral(":/InfoImage"));
    if (infoImage.isNull()) Log::error(QStringLiteral("LoadSkin: the program holds no news picture"));
  };
  steps.clientSize = [this] { return size(); };
  steps.setDialogBackgrounds = [](const QImage& settings, const QImage& ripper, const QImage& help) {
    GetFactory()->GetSettingsForm()->SetBackgroundPicture(settings);
    GetFactory()->GetRipperForm()->SetBackgroundPicture(ripper);
    GetFactory()->GetHelpForm()->SetBackgroundImage(help);
  };
  steps.loadAndSetupPositions = [this](const IniDocument& layout) { LoadAndSetupPositions(layout); };
  steps.loadAndSetupFonts = [this] { LoadAndSetupFonts(); };
  steps.setupScreen = [this] { SetupScreen(); };
  steps.loadAndSetupLibraryGraphics = [this] { LoadAndSetupLibraryGraphics(); };
  steps.setupIconBars = [this] { SetupIconBars(); };
  steps.repaint = [this] { update(); };
  return steps;
}

// The panels the skin moves; only those visible before are shown again.
void TMainForm::HideMovableComponents() {
  const QList<QWidget*> panels = {ui_->radioPanel, ui_->VideoPanel, ui_->songPositionSlider, ui_->InfoPanel};
  for (QWidget* panel : panels) {
    if (panel->isVisibleTo(this) && !hiddenPanels_.contains(panel)) {
      hiddenPanels_ << panel;
      panel->hide();
    }
  }
  SetSkinBackgrounds(QImage());
}

void TMainForm::ShowMovableComponents() {
  for (QWidget* panel : std::as_const(hiddenPanels_)) panel->show();
  hiddenPanels_.clear();
  SetSkinBackgrounds(backgroundImage);
  // The operator may switch single skin buttons off.
  for (TQuivButton* button : findChildren<TQuivButton*>()) {
    if (button->objectName().isEmpty()) continue;
    button->setVisible(TPropertyStorage::ReadBool(QStringLiteral("Buttons"),
                                                  button->objectName() + QStringLiteral("_On"), true));
  }
  // Shown only while a video plays in the window.
  if (fullScreenVideoButton) fullScreenVideoButton->hide();
  if (started_) {
    ui_->QuivIconBarControl1->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowIconBar));
    ui_->QuivExitIconBar->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowExitIconBar));
  }
}

void TMainForm::SetSkinBackgrounds(const QImage& image) {
  ui_->QuivLibraryControl->SetBackgroundImage(image);
  ui_->QuivSongControl->SetBackgroundImage(image);
  ui_->Queue->SetBackgroundImage(image);
  ui_->SpectrumPanel1->SetBackgroundImage(image);
  ui_->QuivIconBarControl1->SetBackgroundImage(image);
  ui_->QuivExitIconBar->SetBackgroundImage(image);
  for (TQuivButton* button : findChildren<TQuivButton*>()) button->SetBackgroundImage(image);
}

// Lists already updating (the library during an import) are left as they are.
void TMainForm::SetListsUpdating(bool on) {
  if (on) {
    // The settings dialog's previews take the skin's pieces and fonts in the same load.
    const TSettingsForm* dialog = GetFactory()->GetSettingsForm();
    const QList<TQuivListControl*> lists = {
        ui_->QuivLibraryControl,  ui_->QuivSongControl,   ui_->Queue,
        dialog->PreviewLibrary(), dialog->PreviewSongs(), dialog->PreviewQueue()};
    for (TQuivListControl* list : lists) {
      if (list->IsUpdating() || updatingLists_.contains(list)) continue;
      list->BeginUpdate();
      updatingLists_ << list;
    }
  } else {
    for (TQuivListControl* list : std::as_const(updatingLists_)) list->EndUpdate();
    updatingLists_.clear();
  }
}

void TMainForm::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  FormPaint();
}

void TMainForm::FormPaint() {
  QPainter painter(this);
  background_.Paint(painter, size(), palette().color(QPalette::Window));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  if (!started_ || ApplicationClosing || resizing_) return;
  resizing_ = true;
  while (spectrumBusy) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  spectrumBusy = true;
  const QString name = TPropertyStorage::ReadString(
      QStringLiteral("TMainForm"), windowed_ ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"),
      QStringLiteral("Retro.zip"));
  LoadSkin(name);
  spectrumBusy = false;
  resizing_ = false;
}
