/*
 * Carries out the steps of a skin load on the main window, its lists and the dialogs. Hiding and
 * showing, and starting and ending list updates, work as pairs: the first half records what it
 * changed and the second undoes just that. The backdrop for the controls is only stored when it
 * arrives and reaches them when the panels are shown again, so SetBackgroundImage has to come
 * before ShowMovableComponents.
 */
#include "mainwindow/skin/WindowSkin.h"

#include <QCoreApplication>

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
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
constexpr int kYes = 6;
constexpr int kYesNo = 4;
}  // namespace

WindowSkin::WindowSkin(TMainForm& form, Ui::TMainForm& ui, TSettingsForm& settings, SkinArchives& archives,
                       CoverWindowPlacement& covers)
    : form_(form), ui_(ui), settings_(settings), archives_(archives), covers_(&covers) {}

WindowSkin::~WindowSkin() = default;

bool WindowSkin::Windowed() const { return form_.IsWindowed(); }

void WindowSkin::RemoveSkinButtons() { form_.RemoveSkinButtons(); }

// The panels the skin moves; only those visible before are shown again.
void WindowSkin::HideMovableComponents() {
  const QList<QWidget*> panels = {ui_.radioPanel, ui_.VideoPanel, ui_.songPositionSlider, ui_.InfoPanel};
  for (QWidget* panel : panels) {
    // Visibility is asked relative to the form, so a panel counts as visible even while the form
    // itself is hidden. The check of the list keeps a second call from recording a panel twice.
    if (panel->isVisibleTo(&form_) && !hiddenPanels_.contains(panel)) {
      hiddenPanels_ << panel;
      panel->hide();
    }
  }
  // A null image takes the previous backdrop from the controls until the panels are shown again.
  SetSkinBackgrounds(QImage());
}

void WindowSkin::ShowMovableComponents() {
  for (QWidget* panel : std::as_const(hiddenPanels_)) panel->show();
  hiddenPanels_.clear();
  // When a load ends before a new backdrop was set, this is still the previous skin's image, so
  // the controls get back what they had.
  SetSkinBackgrounds(backgroundImage_);
  // The operator may switch single skin buttons off.
  for (TQuivButton* button : form_.findChildren<TQuivButton*>()) {
    // The object name forms the property key, so a button without one keeps its visibility. A
    // button named Play would be read from Play_On and shown if nothing is stored.
    if (button->objectName().isEmpty()) continue;
    button->setVisible(TPropertyStorage::ReadBool(QStringLiteral("Buttons"),
                                                  button->objectName() + QStringLiteral("_On"), true));
  }
  // Shown only while a video plays in the window.
  if (form_.fullScreenVideoButton) form_.fullScreenVideoButton->hide();
  // Until the form has started, the visibility of both icon bars is left alone.
  if (form_.Started()) {
    ui_.QuivIconBarControl1->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowIconBar));
    ui_.QuivExitIconBar->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowExitIconBar));
  }
}

// The buttons are looked up afresh on each call, so those created during the load get the backdrop
// too.
void WindowSkin::SetSkinBackgrounds(const QImage& image) {
  ui_.QuivLibraryControl->SetBackgroundImage(image);
  ui_.QuivSongControl->SetBackgroundImage(image);
  ui_.Queue->SetBackgroundImage(image);
  ui_.SpectrumPanel1->SetBackgroundImage(image);
  for (TQuivIconBarControl* bar : IconBars()) bar->SetBackgroundImage(image);
  for (TQuivButton* button : form_.findChildren<TQuivButton*>()) button->SetBackgroundImage(image);
}

// Lists already updating (the library during an import) are left as they are.
void WindowSkin::SetListsUpdating(bool on) {
  if (on) {
    // The settings dialog's previews take the skin's pieces and fonts in the same load.
    const QList<TQuivListControl*> lists = {
        ui_.QuivLibraryControl,     ui_.QuivSongControl,      ui_.Queue,
        settings_.PreviewLibrary(), settings_.PreviewSongs(), settings_.PreviewQueue()};
    for (TQuivListControl* list : lists) {
      // Just the lists put into update mode here are recorded, so every EndUpdate matches a
      // BeginUpdate made here. A library list already updating for an import is not recorded, and
      // switching off leaves its update running.
      if (list->IsUpdating() || updatingLists_.contains(list)) continue;
      list->BeginUpdate();
      updatingLists_ << list;
    }
  } else {
    for (TQuivListControl* list : std::as_const(updatingLists_)) list->EndUpdate();
    updatingLists_.clear();
  }
}

bool WindowSkin::PlaylistFillRunning() {
  return GetFactory()->GetPlaylistManagerForm()->IsPlaylistThreadRunning();
}

void WindowSkin::StopPlaylistFill() {
  GetFactory()->GetPlaylistManagerForm()->StopAndWaitForPlaylistThread();
}

// The fill is started again by refreshing the whole library, not resumed where it stopped.
void WindowSkin::RestartPlaylistFill() { GetFactory()->GetPlaylistManagerForm()->RefreshLibrary(); }

// Any result other than kYes counts as a No, which makes the loader give up an obsolete skin.
bool WindowSkin::Confirm(const QString& text) { return ShowMessageDialog(text, QString(), kYesNo) == kYes; }

QString WindowSkin::Translate(const QString& text) { return ::Translate(text); }

void WindowSkin::SetBackgroundPicture(const QImage& picture) { background_.SetPicture(picture); }

void WindowSkin::SetBackgroundImage(const QImage& image) { backgroundImage_ = image; }

void WindowSkin::SetRadioBars(const QImage& top, const QImage& bottom) {
  radioTop_ = top;
  radioBottom_ = bottom;
  // The radio panel's bars, and the news panel wearing them too, each as high as its picture.
  ui_.ImageRadioTop->SetPicture(top);
  // A null picture has height 0, so a skin without this picture gets a bar of no height.
  ui_.ImageRadioTop->setFixedHeight(top.height());
  ui_.ImageRadioBottom->SetPicture(bottom);
  ui_.ImageRadioBottom->setFixedHeight(bottom.height());
  ui_.ImageInfoTop->SetPicture(top);
  ui_.ImageInfoBottom->SetPicture(bottom);
  // The news panel's bars get their pictures here but not their heights, which are only
  // remembered.
  newsTopHeight_ = top.height();
  newsBottomHeight_ = bottom.height();
}

void WindowSkin::SetInfoImage() {
  // This picture comes from the program's own resources, not from the skin archive. If it is null,
  // the error is logged and the load goes on.
  infoImage_ = QImage(QStringLiteral(":/InfoImage"));
  if (infoImage_.isNull()) Log::error(QStringLiteral("LoadSkin: the program holds no news picture"));
  ui_.ImageInfoPanel->SetPicture(infoImage_);
}

// The size without the window frame, from which the loader picks the icon sizes. 1280 x 800 is
// exactly 1024000 pixels and still gets 32 and 48; 1920 x 1080 gets 48 and 64.
QSize WindowSkin::ClientSize() const { return form_.size(); }

void WindowSkin::SetIconSizes(int iconSize, int iconSizeLarge) {
  // The bars take their new size at the set-up of their entries later in the load.
  for (TQuivIconBarControl* bar : IconBars()) {
    bar->SetIconSize(iconSize);
    bar->SetIconSizeLarge(iconSizeLarge);
  }
}

QList<TQuivIconBarControl*> WindowSkin::IconBars() const {
  return {ui_.QuivIconBarControl1, ui_.QuivExitIconBar};
}

void WindowSkin::LoadAndSetupLibraryGraphics() { form_.LoadAndSetupLibraryGraphics(); }

void WindowSkin::SetDialogBackgrounds(const QImage& settings, const QImage& ripper, const QImage& help) {
  settings_.SetBackgroundPicture(settings);
  TQuivFactory& factory = *GetFactory();
  factory.GetRipperForm()->SetBackgroundPicture(ripper);
  factory.GetHelpForm()->SetBackgroundImage(help);
}

void WindowSkin::SetupIconBars() { form_.SetupIconBars(); }

void WindowSkin::Repaint() { form_.update(); }

void WindowSkin::ReloadForResize() {
  while (reloading_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  reloading_ = true;
  // The same section and keys that SkinLoader::Load writes, so a resize reloads the skin last
  // chosen for the current mode, windowed or not. Retro.zip is used when no name is stored.
  const QString name = TPropertyStorage::ReadString(
      QStringLiteral("TMainForm"), Windowed() ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"),
      QStringLiteral("Retro.zip"));
  form_.LoadSkin(name);
  reloading_ = false;
}
