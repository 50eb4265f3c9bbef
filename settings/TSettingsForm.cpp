/*
 * Sets up, shows and closes the settings dialog. The constructor first connects the controls, then
 * loads the stored values; PostInit completes the start by selecting the skin, reading the sound
 * values and wiring the option effects, so that loading does not set those off. ShowPage opens the
 * dialog, and the show event refreshes what may have changed since the last showing. Closing runs
 * through closeEvent to FormCloseQuery, which saves the settings; the object itself stays for the
 * next showing.
 */
#include "settings/TSettingsForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <exception>

#include "controls/EscapeCloses.h"
#include "controls/TWindowMagnet.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "platform/mixer/SoundMixer.h"
#include "playback/AudioValues.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/FontColorChooser.h"
#include "settings/AudioSettingsKeys.h"
#include "settings/AudioSettingsPage.h"
#include "settings/OptionEffects.h"
#include "settings/PropertyListRows.h"
#include "settings/RootsPageDialog.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TLineCombo.h"
#include "network/TUpdatesForm.h"
#include "network/UpdateCheck.h"
#include "settings/ServicePages.h"
#include "platform/mixer/SoundMixer.h"
#include "platform/network/InterfaceAddresses.h"
#include "settings/TLineCombo.h"
#include "ui_TSettingsForm.h"

namespace {
// Within this many pixels of a screen edge the dialog snaps onto it.
constexpr int kMagnetRange = 20;
}  // namespace

// propertyList_ and audioValues_ are Qt children, deleted by the base class after the unique_ptr
// members are gone, so the audio page can refer to the values for its whole life.
TSettingsForm::TSettingsForm(QWidget* parent, SettingsFormServices services)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TSettingsForm>()),
      propertyList_(new TOptionListModel(PropertyListRows(), this)),
      audioValues_(new AudioValues(this)),
      services_(std::move(services)) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("SettingsForm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(800, 500);
  // Gives a plain black ground for as long as no skin picture is set; paintEvent then leaves the
  // drawing to QWidget.
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  magnet_ = new TWindowMagnet(this, kMagnetRange);
  audioPage_ = std::make_unique<AudioSettingsPage>(*ui_, *audioValues_);
  // Bound before the stored values are loaded, so a number loaded into the spinner reaches
  // queueSizeValue_ as well.
  BindQueueSize();
  ui_->propertyListView->setModel(propertyList_);
  ui_->RootsListView->setColumnWidth(0, 250);
  propertyList_->setObjectName(QStringLiteral("propertyListBox"));
  SetupPropertyList();
  // activated comes from the operator's choice alone, unlike currentIndexChanged, so selecting an
  // item in code does not start a language change.
  connect(ui_->languageComboBox, &QComboBox::activated, this, &TSettingsForm::languageComboBoxChange);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, &TSettingsForm::SpeedButton2Click);
  new EscapeCloses(this, ui_->SpeedButton2);
  connect(ui_->SpeedButton1, &QPushButton::clicked, this, &TSettingsForm::SpeedButton1Click);
  connect(ui_->playlistManagerButton, &QPushButton::clicked, this,
          &TSettingsForm::playlistManagerButtonClick);
  connect(ui_->addRadio, &QPushButton::clicked, this, &TSettingsForm::addRadioClick);
  ConnectVisualChoice();
  ConnectUpdateCheck();
  SetupMixerLines();
  connect(ui_->RootsListView, &QTreeWidget::itemSelectionChanged, this, &TSettingsForm::RootsListBoxClick);
  connect(ui_->AddRootButton, &QPushButton::clicked, this, &TSettingsForm::AddRootButtonClick);
  connect(ui_->DeleteRootButton, &QPushButton::clicked, this, &TSettingsForm::DeleteRootButtonClick);
  connect(ui_->RebuildLibraryButton, &QPushButton::clicked, this, &TSettingsForm::RebuildLibraryButtonClick);
  connect(ui_->RefreshLibraryButton, &QPushButton::clicked, this, &TSettingsForm::RefreshLibraryButtonClick);
  connect(ui_->resetSettingsButton, &QPushButton::clicked, this, &TSettingsForm::resetSettingsButtonClick);
  connect(ui_->partyButton, &QPushButton::clicked, this, &TSettingsForm::partyButtonClick);
  connect(ui_->adminButton, &QPushButton::clicked, this, &TSettingsForm::adminButtonClick);
  connect(ui_->SaveUserButton, &QPushButton::clicked, this, &TSettingsForm::SaveUserButtonClick);
  connect(ui_->LoadUserButton, &QPushButton::clicked, this, &TSettingsForm::LoadUserButtonClick);
  ConnectSkinAndSortChoices();
  rootsDialog_ = std::make_unique<RootsPageDialog>(*this);
  SetupColorsAndFontsPage();
  DetachRootLibrary();

  // When the player is already ending, nothing is loaded and servicePages_ stays null.
  if (ApplicationClosing) return;
  try {
    // The numbered messages locate a failure: "3" in the log without "6" means LoadRoots threw.
    // The steps after it are then skipped, the service pages included.
    Log::message(QStringLiteral("TSettingsForm: 1"));
    languageIndexMemo_ = -1;
    shown_ = false;
    Log::message(QStringLiteral("TSettingsForm: 2"));
    LoadOptionStates();
    Log::message(QStringLiteral("TSettingsForm: 3"));
    LoadRoots();
    Log::message(QStringLiteral("TSettingsForm: 6"));
    LoadMoreOptions();
    Log::message(QStringLiteral("TSettingsForm: 7"));
    libraryViewMode_ = GetSortMode();
    Log::message(QStringLiteral("TSettingsForm: 8"));
    LoadDevices();
    Log::message(QStringLiteral("TSettingsForm: 9"));
    StartSkinScan();
    Log::message(QStringLiteral("TSettingsForm: 10"));
    ui_->PageControl1->setCurrentIndex(0);
    // Bound once the stored values are in, so loading them changes nothing outside.
    servicePages_ = std::make_unique<ServicePages>(
        *ui_, services_.interfaceAddresses ? *services_.interfaceAddresses : InterfaceAddresses::System());
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("ERROR in TSettingsForm: ") + QString::fromUtf8(error.what()));
  } catch (...) {
    Log::error(QStringLiteral("ERROR in TSettingsForm"));
  }
}

TSettingsForm::~TSettingsForm() {
  // FormDestroy: the skin scan runs on the UI thread here, so nothing is left running.
  skinFiles_.clear();
  backgroundPicture_ = QImage();
  backgroundBitmap_ = QImage();
}

void TSettingsForm::PostInit() {
  SelectConfiguredSkin();
  // Right after installation the sliders keep their first positions.
  if (TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("Config version"), -1) !=
      -1)
    AudioSettingsKeys::Read(*audioValues_);
  audioPage_->ApplyLoadedStates();
  // On the first call the option effects are not wired yet, so the fade controls are matched to
  // the option by hand.
  const bool fade = isPropertyOn(QStringLiteral("____Fade between songs"));
  for (QWidget* control :
       {static_cast<QWidget*>(ui_->trackBarFadeTime), static_cast<QWidget*>(ui_->fadeLabel),
        static_cast<QWidget*>(ui_->trackBarOverlap), static_cast<QWidget*>(ui_->overlapLabel)})
    control->setEnabled(fade);
  // Runs before the wiring below, so on the first call the standard options are set without the
  // wired effects. Index 2 is the third equaliser preset, applied by its item text.
  if (FirstRun) {
    StandardSettings();
    ui_->equalizerComboBox->setCurrentIndex(2);
    audioValues_->ApplyEqualizerPreset(ui_->equalizerComboBox->itemText(2));
  }
  // Only from here on does a check change the running program.
  if (checkEventsWired_) return;
  // Keeps a second PostInit from connecting everything again, which would run each handler twice
  // per check.
  checkEventsWired_ = true;
  WireOptionEffects();
  connect(ui_->RootsListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // itemChanged also fires for other columns and while code fills the list; without this test,
    // filling would count as the operator ticking roots.
    if (column != 0 || fillingRoots_) return;
    RootsListViewItemChanged(ui_->RootsListView->indexOfTopLevelItem(item),
                             item->checkState(0) == Qt::Checked);
  });
  PreparePreviews();
}

void TSettingsForm::SetAudioTargets(AudioSettingsTargets* targets) { audioPage_->SetTargets(targets); }

// servicePages_ is null when the constructor returned early or a loading step threw; the targets
// are then dropped.
void TSettingsForm::SetServiceTargets(ServicePagesTargets* targets) {
  if (servicePages_) servicePages_->SetTargets(targets);
}


bool TSettingsForm::PreviewOn() const { return ui_->previewSlider->isChecked(); }

QTabWidget* TSettingsForm::pageControl() const { return ui_->PageControl1; }

void TSettingsForm::ShowPage(int page) {
  Log::message(QStringLiteral("Settings: Showing page %1").arg(page));
  QTabWidget* pages = ui_->PageControl1;
  // With page 1, tab 1 alone stays visible; with -1 all tabs return and the current one is kept.
  for (int i = 0; i < pages->count(); ++i) pages->setTabVisible(i, page == -1 || i == page);
  if (page != -1) pages->setCurrentIndex(page);
  // Modal without a nested event loop: the one-second tick keeps running while it is open.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TSettingsForm::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}

void TSettingsForm::FormShow() {
  // From now on closing saves the position; before a first showing there is none worth keeping.
  shown_ = true;
  TPropertyStorage::RestoreFormPosition(this, true);
  propertyList_->setSelectedRow(0);
  ui_->propertyListView->setCurrentIndex(propertyList_->index(0, 0));
  FillRootsList();
  ui_->RootsListView->clearSelection();
  ui_->propertyListView->viewport()->update();
  // Called directly because clearSelection signals nothing when no row was selected, and the
  // buttons must match the empty selection either way.
  RootsListBoxClick();
  DressPreviews();
  colorsAndFonts_->CopyFontsFromMain();
  // No tray icon while the dialog is open; a failure here does not matter.
  if (hooks_) hooks_->SetTrayIconVisible(false);
}

void TSettingsForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange arrives on losing the focus too; the second test lets through just the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TSettingsForm::FormCloseQuery() {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  // FormShow hid the tray icon; it comes back here unless the player is ending.
  if (!ApplicationClosing && hooks_) hooks_->SetTrayIconVisible(true);
  SaveSettings();
  if (shown_) TPropertyStorage::SaveFormPosition(this);
  Log::message(objectName() + QStringLiteral(": FormCloseQuery done"));
}

void TSettingsForm::closeEvent(QCloseEvent* event) {
  // Saves before the event is accepted. Nothing here refuses the close.
  FormCloseQuery();
  event->accept();
}

void TSettingsForm::paintEvent(QPaintEvent* event) {
  if (backgroundPicture_.isNull()) {
    QWidget::paintEvent(event);
    return;
  }
  // SetBackgroundPicture empties backgroundBitmap_, whose 0 x 0 size then differs from the
  // dialog's 800 x 500, so the next paint stretches the new picture once and later paints reuse
  // it.
  if (backgroundBitmap_.size() != size())
    backgroundBitmap_ = backgroundPicture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter(this).drawImage(0, 0, backgroundBitmap_);
}

void TSettingsForm::SpeedButton2Click() {
  Log::message(QStringLiteral("Closing settings"));
  // Qt sends a close event to a hidden widget too, so without this check a click arriving after
  // the close would save everything again.
  if (isVisible()) close();
}
