#include "mainwindow/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <exception>
#include <limits>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListControl.h"
#include "controls/TQuivSongControl.h"
#include "core/DispatchLog.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/TSplashScreen.h"
#include "core/TTranslationForm.h"
#include "core/Translator.h"
#include "jukebox/Jukebox.h"
#include "jukebox/JukeboxRemoteTargets.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/LibraryImport.h"
#include "library/MainLibrary.h"
#include "library/SongFromFile.h"
#include "library/TCoverHandler.h"
#include "library/TDuplicatesForm.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TSongSearchForm.h"
#include "library/TTagEditorForm.h"
#include "mainwindow/ImportStateCheck.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainFormCoverDisplay.h"
#include "mainwindow/MainFormCoverWindows.h"
#include "mainwindow/MainFormExit.h"
#include "mainwindow/MainFormHelpPartner.h"
#include "mainwindow/MainFormImportTarget.h"
#include "mainwindow/MainFormKaraokePartner.h"
#include "mainwindow/MainFormKeyCommands.h"
#include "mainwindow/MainFormLibraryViews.h"
#include "mainwindow/MainFormMenus.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormPasswordPrompt.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/MainFormPowerTargets.h"
#include "mainwindow/MainFormQueueObserver.h"
#include "mainwindow/MainFormReadiness.h"
#include "mainwindow/MainFormScreenSaverPartner.h"
#include "mainwindow/MainFormSecurityTargets.h"
#include "mainwindow/MainFormSkinButtonCommands.h"
#include "mainwindow/MainFormSongEditWindow.h"
#include "mainwindow/MainFormSongSearchPartner.h"
#include "mainwindow/MainFormSpectrumSteps.h"
#include "mainwindow/MainFormStationPartner.h"
#include "mainwindow/MainFormTickSteps.h"
#include "mainwindow/MainFormTrayIcon.h"
#include "mainwindow/MainFormVolumePartner.h"
#include "mainwindow/SecondTick.h"
#include "mainwindow/SecondaryMonitorMode.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/SpectrumTick.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/TrayAnimation.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/covers/CoverDisplay.h"
#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/input/FocusMemory.h"
#include "mainwindow/input/MainKeyHandler.h"
#include "mainwindow/input/SkinButtonDispatch.h"
#include "mainwindow/power/MainFormPowerCommands.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "mainwindow/ready/ReadySteps.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinLoader.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/display/DisplayModeBackend.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"
#include "platform/pointer/PointerConfinement.h"
#include "platform/power/PowerBackend.h"
#include "platform/tray/MakeTrayIcon.h"
#include "platform/zoom/WindowZoom.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/QueueHint.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/AccessPasswords.h"
#include "settings/OptionEffects.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

const QString kDefaultSkin = QStringLiteral("Retro.zip");
// The windowed player takes nine tenths of the primary monitor.
constexpr double kWindowedShare = 0.9;
constexpr int kSecondTimerMs = 1000;
constexpr int kSpectrumTimerMs = 60;
constexpr int kSecurityTimerMs = 2000;

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The options that need a second monitor.
const QStringList& secondMonitorOptions() {
  static const QStringList options = {
      OptionCaption::kShowFullScreenVideoOnSecondaryMonitor,
      OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor,
      OptionCaption::kShowKaraokeWindowOnSecondaryMonitor,
      OptionCaption::kShowCoverImagesOnSecondaryMonitor,
      OptionCaption::kShowPlayingCoverOnSecondaryMonitor,
      OptionCaption::kLockMouseCursorInsideTheApplication,
  };
  return options;
}

}  // namespace

TMainForm::TMainForm(::Jukebox& jukebox, QWidget* owner) : TMainForm(nullptr, &jukebox, owner) {}

TMainForm::TMainForm(QWidget* owner) : TMainForm(std::make_unique<::Jukebox>(), nullptr, owner) {}

TMainForm::TMainForm(std::unique_ptr<::Jukebox> own, ::Jukebox* given, QWidget* owner)
    : QWidget(owner),
      ownJukebox_(std::move(own)),
      jukebox_(given ? *given : *ownJukebox_),
      ui_(std::make_unique<Ui::TMainForm>()),
      parts_(std::make_unique<MainFormParts>(DeviceStartup([this](int playback, int preview) {
        TAudioHandler& audio = Player().Engine();
        audio.InitDevices(playback, preview);
        return std::make_pair(audio.GetPlaybackDevice(), audio.GetPreviewDevice());
      }))) {
  parts_->assembly = std::make_unique<MainFormAssembly>(*this, *ui_, *parts_, jukebox_);
  parts_->menus = std::make_unique<MainFormMenus>(*this, *ui_, *parts_, jukebox_);
  parts_->exit = std::make_unique<MainFormExit>(*this, *ui_, *parts_, jukebox_);
  // The window resource, with the lists, the queue and the media player.
  ui_->setupUi(this);
  ui_->radioPanel->hide();
  ui_->InfoPanel->hide();
  // The video area shows only while a video plays in this window; until then the
  // titles, the covers and the bars beneath it stay in sight.
  ui_->VideoPanel->hide();
  parts_->assembly->CreateTimers();
  parts_->menus->CreateMenus();
  Log::MethodScope scope(QStringLiteral("Constructor"));
  GetFactory()->SetMainForm(this, this);
  parts_->assembly->SetupLibraryBrowser();
  parts_->assembly->SetupSongList();
  parts_->menus->SetupQueueDisplay();

  if (TPropertyStorage::ReadBool(kMainFormSection, QStringLiteral("ShowSplash"), true)) {
    TSplashScreen* splash = GetFactory()->GetSplashScreen();
    splash->show();
    splash->repaint();
    Log::message(QStringLiteral("Main: Splash screen displayed"));
  }

  // Languages; the first request makes the settings dialog.
  parts_->assembly->LoadLanguage();
  // The library works on the settings dialog's roots, its partners on this window's lists.
  parts_->libraryViews = std::make_unique<MainFormLibraryViews>(*this);
  parts_->library = jukebox_.OpenLibrary(*ui_->QuivLibraryControl, *parts_->settingsForm,
                                         *parts_->libraryViews, *parts_->libraryViews, *GetFactory());
  parts_->passwordPrompt = std::make_unique<MainFormPasswordPrompt>(*this);
  parts_->passwords = &jukebox_.OpenPasswords(*parts_->passwordPrompt);
  parts_->radioStations = std::make_unique<RadioStationTree>(*ui_->radioTreeView, APPDIR, DATADIR);
  parts_->stationPartner =
      std::make_unique<MainFormStationPartner>(*this, *parts_->radioStations, RadioStationsChanged);
  parts_->assembly->BindSettingsForm();
  parts_->assembly->WakeTickOnImportStates();

  restartCmd.clear();
  parts_->library->State().SetImportState(ImportState::kImporting);

  // The radio panel's design bounds.
  ui_->radioPanel->setGeometry(3, 297, 1018, 469);

  parts_->assembly->SetupMonitors();
  parts_->assembly->SetupWindowMode();

  // Only the exact text "true" switches debugging on.
  const bool enableDebug = TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("EnableDebug"),
                                                        QStringLiteral("false")) == QStringLiteral("true");
  const bool detailedDebug = TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("DetailedDebug"),
                                                          QStringLiteral("false")) == QStringLiteral("true");
  Log::setDebugSwitches(enableDebug, detailedDebug);
  // The library's lines are parsed on worker threads while the window is
  // built; the import at the first showing files them.
  parts_->library->ParseLibraryAhead(parts_->settingsForm->LibraryViewMode());

  Log::message(QStringLiteral("Main: Setup images"));
  parts_->skinArchives = std::make_unique<SkinArchives>(DATADIR, parts_->customGraphics);
  parts_->coverWindows = std::make_unique<MainFormCoverWindows>(*this);
  parts_->coverTargets = std::make_unique<MainFormCoverDisplay>(*this, *ui_->radioPanel);
  parts_->coverDisplay = std::make_unique<CoverDisplay>(*parts_->coverTargets);
  parts_->skin = std::make_unique<WindowSkin>(*this, *ui_, *parts_->settingsForm, *parts_->skinArchives,
                                              *parts_->coverWindows);
  Log::message(QStringLiteral("Main: Store component positions"));
  parts_->skin->Rects().Collect(this);
  parts_->skinLoader = std::make_unique<SkinLoader>(*parts_->skinArchives, *parts_->skin, APPDIR, DATADIR);
  // The window scales its own lists; every other window grows with them.
  WindowZoom::LeaveAsDesigned(this);
  parts_->windowZoom = std::make_unique<WindowZoom>(*parts_->skin);
  parts_->assembly->ChooseSkin();
  LoadIcons();
  LoadSkin(skinName);

  // The playback owns the play-count and duration lists the data files fill.
  parts_->assembly->CreatePlayer();
  parts_->assembly->ReadDataFiles();

  parts_->assembly->ReadShortcuts();
  parts_->assembly->ApplyActionShortcuts();
  parts_->assembly->ConnectInput();
  // The remote commands reach the playback, the library and the power commands made above.
  GetFactory()->SetRemoteTargets(&jukebox_.OpenRemoteTargets(
      *ui_->QuivLibraryControl, parts_->settingsForm->queueSizeValue(), *parts_->powerCommands));

  parts_->assembly->SetupMediaPlayer();
  parts_->assembly->ConnectPlayLoop();
  parts_->assembly->ConnectSongAdmission();
  parts_->assembly->ConnectAutoChoice();
  parts_->assembly->ConnectPlayControl();
  parts_->assembly->ConnectKaraoke();
  parts_->assembly->SetupVisualPanels();
  parts_->assembly->ConnectVolumeDialog();
  parts_->assembly->ConnectSongEdits();
  // The playlist manager's library half rates songs through the song edits.
  jukebox_.OpenPlaylistLibrary(*parts_->songEdits);
  parts_->assembly->ConnectSongSearch();

  // QRandomGenerator::global() is seeded by the system.
  parts_->mainWindowExists.Set(true);
  Log::message(QStringLiteral("Main: Done"));
}

TMainForm::~TMainForm() { FormDestroy(); }

MainLibrary& TMainForm::Library() { return jukebox_.Library(); }
AccessPasswords& TMainForm::Passwords() { return jukebox_.Passwords(); }

TQuivLibraryControl* TMainForm::libraryControl() const { return ui_->QuivLibraryControl; }
TQuivSongControl* TMainForm::songControl() const { return ui_->QuivSongControl; }
TMyQueue* TMainForm::queue() const { return ui_->Queue; }

// The video fills its panel and keeps its aspect; a player that cannot be set
// up is reported, and the window is built without it working.
void MainFormAssembly::SetupMediaPlayer() {
  try {
    ui_->WMP->setStretchToFit(true);
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    Log::error(QStringLiteral("WMP error=") + text);
    ShowMessageDialog(QStringLiteral("Windows Media Player: Error <") + text + QStringLiteral(">"), QString(),
                      48);
  }
}

void MainFormAssembly::CreateTimers() {
  auto makeTimer = [this](const char* name, int interval) {
    auto* timer = new QTimer(window_);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
  };
  parts_->secondTimer = makeTimer("secondTimer", kSecondTimerMs);
  parts_->secondTimer->setTimerType(Qt::PreciseTimer);
  parts_->spectrumTimer = makeTimer("spectrumTimer", kSpectrumTimerMs);
  parts_->spectrumClock = std::make_unique<SpectrumClock>(*parts_->spectrumTimer);
  parts_->securityTimer = makeTimer("securityTimer", kSecurityTimerMs);
  QObject::connect(parts_->secondTimer, &QTimer::timeout, window_, &TMainForm::secondTimerTimer);

  parts_->tickSteps = std::make_unique<MainFormTickSteps>(*window_, *parts_->secondTimer);
  parts_->tick = std::make_unique<SecondTick>(*parts_->tickSteps);
}

void MainFormMenus::CreateMenus() {
  parts_->trayMenu = new QMenu(window_);
  parts_->trayMenu->setObjectName(QStringLiteral("TrayMenu"));
  parts_->trayMenu->addActions(
      {ui_->MenuItem4, ui_->RandomSelect10Action, ui_->ClearAction, ui_->ClearStopAction, ui_->NextAction,
       ui_->PauseAction, ui_->playlistManagerAction, ui_->SettingsAction, ui_->HelpAction, ui_->ExitAction});
  parts_->libraryMenu = new QMenu(window_);
  parts_->libraryMenu->setObjectName(QStringLiteral("LibraryMenu"));
  parts_->libraryMenu->addActions({ui_->SelectAll, ui_->DeSelectAll});
}

void MainFormMenus::SetupQueueDisplay() {
  TMyQueue* queue = ui_->Queue;
  parts_->skipQueuedSongMenu = new QMenu(QStringLiteral("Skip queued song"), window_);
  parts_->skipQueuedSongMenu->setObjectName(QStringLiteral("SkipQueuedSong"));
  queue->SetSkipMenu(parts_->skipQueuedSongMenu);
  QObject::connect(parts_->skipQueuedSongMenu, &QMenu::triggered, window_, [this](QAction* item) {
    SkipQueuedSongClick(int(parts_->skipQueuedSongMenu->actions().indexOf(item)));
  });
  // The paint tick admits the scanned picks into the queue; it runs only while animated.
  queue->SetAnimate(true);
}

void MainFormMenus::SkipQueuedSongClick(int index) { parts_->player->Commands().SkipQueuedSongClick(index); }

void MainFormAssembly::LoadLanguage() {
  TQuivFactory& factory = *GetFactory();
  parts_->settingsForm = factory.GetSettingsForm();
  TSettingsForm* settings = parts_->settingsForm;
  parts_->translator = std::make_unique<Translator>();
  parts_->translator->OpenLanguageFile();
  QStringList languages = parts_->translator->Languages();
  const int selected = parts_->translator->SelectedLanguage();
  languages << parts_->translator->Translate(QStringLiteral("Add language"));
  parts_->translator->SetLanguages(languages, selected);
  settings->SetLanguageItems(languages, selected);
  // Texts still waiting for a translation are offered to the operator first.
  parts_->translator->CheckTranslations(*factory.GetTranslationForm());
  parts_->translator->TranslateContainer(settings);
  ConnectOptionTargets();
  Log::message(QStringLiteral("Main: Settings form created"));
}

void MainFormAssembly::SetupMonitors() {
  const MonitorChoice choice = MonitorWalk::Walk(MonitorWalk::CurrentMonitors());
  window_->primaryMonitor = choice.primaryMonitor;
  window_->secondaryMonitor = choice.secondaryMonitor;
  CreateSecondaryMonitorMode(choice.secondaryDisplayMode);
}

void MainFormAssembly::SetupWindowMode() {
  parts_->windowed = RunsWindowedByCommandLine();
  Log::message(QStringLiteral("Main: Is windowed = ") + trueFalse(parts_->windowed));
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int primary = window_->primaryMonitor;
  const QScreen* monitor = primary < screens.size() ? screens.at(primary) : nullptr;
  const QSize size = monitor ? monitor->geometry().size() : QSize(1024, 768);
  if (parts_->windowed) {
    Log::message(QStringLiteral("Main: (W) Getting window position"));
    window_->setWindowFlag(Qt::Tool, true);
    const int top = TPropertyStorage::ReadInteger(kMainFormSection, QStringLiteral("WindowTop"), 20);
    const int left = TPropertyStorage::ReadInteger(kMainFormSection, QStringLiteral("WindowLeft"), 20);
    Log::message(QStringLiteral("Main: (W) Setting client area"));
    window_->resize(int(size.width() * kWindowedShare), int(size.height() * kWindowedShare));
    window_->move(left, top);
    Log::message(QStringLiteral("Main: (W) Getting window position - DONE"));
  } else {
    Log::message(QStringLiteral("Main: (F) Getting window position"));
    window_->setWindowFlag(Qt::FramelessWindowHint, true);
    Log::message(QStringLiteral("Main: (F) Setting client area"));
    window_->resize(size);
    const int top = TPropertyStorage::ReadInteger(kMainFormSection, QStringLiteral("FullTop"), 0);
    const int left = TPropertyStorage::ReadInteger(kMainFormSection, QStringLiteral("FullLeft"), 0);
    window_->move(left, top);
    Log::message(QStringLiteral("Main: (F) Getting window position - DONE"));
  }
}

void MainFormAssembly::ChooseSkin() {
  const QString stored = TPropertyStorage::ReadString(
      kMainFormSection, parts_->windowed ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"),
      kDefaultSkin);
  window_->skinName = QFileInfo(stored).fileName();
  const int infoVersion = ReadySteps::StoredNewsVersion();
  // A first start or a settings file from before the skin choice gets the default skin.
  if (FirstRun || infoVersion == -1) window_->skinName = kDefaultSkin;
  Log::message(QStringLiteral("Main: Loading Skin <%1>").arg(window_->skinName));
}

void MainFormAssembly::ReadDataFiles() { jukebox_.ReadListFiles(); }

void MainFormAssembly::SetupLibraryBrowser() {
  // The browser's paint tick spends a flick's speed and closes the letter
  // bar's second level; it only runs while animated.
  ui_->QuivLibraryControl->SetAnimate(true);
}

void MainFormAssembly::SetupSongList() {
  TQuivSongControl* songs = ui_->QuivSongControl;
  songs->SetGrouped(true);
  songs->SetAlignLeft(true);
  songs->SetAllText(QStringLiteral("Songs"));
  songs->SetPaintInterval(50);
  songs->SetAnimate(true);
  // The options decide at the first showing (SetupSongListOptions).
  songs->SetShowPlayCount(true);
  songs->SetRatings(true);
  // The song list shows what the guest opened in the library browser.
  QObject::connect(ui_->QuivLibraryControl, &TQuivListControl::OnSubItemSelected, window_,
                   [this](TQuivListControl*, TQuivListItem* row, int subIndex, bool grouped) {
                     window_->QuivLibraryControlSubItemSelected(row, subIndex, grouped);
                   });
}

void TMainForm::ShowMainWindow() {
  if (parts_->windowed) {
    show();
  } else {
    showFullScreen();
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TMainForm::FormShow() {
  if (ApplicationClosing) {
    Log::message(QStringLiteral("Closing application: Destroyed"));
    close();
    return;
  }
  if (parts_->started) return;
  Log::MethodScope scope(QStringLiteral("FormShow"));
  TQuivFactory* factory = GetFactory();
  TSettingsForm* settings = parts_->settingsForm;

  settings->PostInit();
  if (!parts_->deviceStartup.Run()) return;

  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  browser->CoverHandler = factory->GetCoverHandler();
  ui_->Queue->CoverHandler = browser->CoverHandler;
  // The cover thread makes way while the playlist manager fills its library view.
  browser->SetLibraryFillProbe(factory->GetPlaylistManagerForm());
  browser->SetAZCharacters(TPropertyStorage::ReadString(
      QStringLiteral("AZ Bar"), QStringLiteral("Characters_") + parts_->translator->SelectedLanguageName(),
      QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
  parts_->assembly->StartQueue();

  // The settings dialog was translated when it was made; the translation editor never is.
  parts_->translator->TranslateAll({settings, factory->GetTranslationForm()});

  if (OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor))
    SetSecondaryMonitorRes();

  Log::message(QStringLiteral("Languages: %1").arg(parts_->translator->Languages().size()));
  // A start in credit mode charges the guests' picks from the first one on.
  const bool creditMode = OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode);
  parts_->player->Queue().SetCreditMode(creditMode);
  ui_->Queue->CountText = Translate(creditMode ? QStringLiteral("Credit:") : QStringLiteral("Queue:"));

  parts_->assembly->SetListTexts();

  parts_->assembly->SetupSecondMonitorOptions();
  parts_->assembly->SetupSongListOptions();
  const bool secondMonitorDisplay =
      OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor) ||
      OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
  // The second-monitor window places itself on that monitor as it is shown.
  factory->GetSpectrumForm()->SetSecondaryMonitor(secondaryMonitor);

  SetInfo(Translate(QStringLiteral("Initializing...")));
  if (TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("Search"), QStringLiteral("false")) ==
      QStringLiteral("true")) {
    ShowSongSearch();
  }

  if (ApplicationClosing) return;

  if (ui_->radioPanel->isVisible()) {
    ui_->PauseAction->setText(Translate(QStringLiteral("Mute")));
    ShowNoStationChosen();
  }

  parts_->assembly->ParkSecondaryWindows();
  parts_->assembly->HandleRadioStations();
  parts_->assembly->HandleVisuals();

  parts_->library->LoadRoots();
  const QStringList roots = parts_->library->RootPaths();
  browser->update();
  if (!parts_->library->ImportThread() && !roots.isEmpty()) parts_->assembly->StartLibraryImport(roots);

  TSpectrumForm* spectrum = factory->GetSpectrumForm();
  if (secondMonitorDisplay) spectrum->show();

  if (roots.isEmpty()) {
    OptionFlags::setProperty(OptionCaption::kRandomPlayIfQueueIsEmpty, false);
    SetupVisibleComponents();
    // Puts an old library file aside and makes the player ready at once.
    LibraryImport::NeedsImport(parts_->library->State(), 0);
  }
  parts_->started = true;

  if (OptionFlags::isPropertyOn(OptionCaption::kCheckForProgramUpdatesDuringStartup)) {
    Log::message(QStringLiteral("FormShow: Checking for updates"));
    settings->checkForUpdates();
  }

  factory->FreeSplashScreen();
  parts_->assembly->CreateTrayIcon();
  settings->visualComboBoxChange();

  // Nothing periodic runs before this point, so no tick sees a half-built window.
  parts_->spectrumClock->SetEnabled(true);
  parts_->securityTimer->start();
  EnableSecondTimer();

  ui_->VideoPanel->raise();
  Log::message(QStringLiteral("Form Show done"));
}

void MainFormAssembly::SetListTexts() {
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  browser->SetTitle(Translate(QStringLiteral("Library")));
  browser->SetAllText(Translate(QStringLiteral("All")));
  browser->SetUpdateText(Translate(QStringLiteral("Updating...")));
  browser->SetLibraryEmptyText(Translate(QStringLiteral("Library is Empty")));
  ui_->QuivSongControl->SetTitle(Translate(QStringLiteral("Songs")));
  ui_->QuivSongControl->SetLibraryEmptyText(Translate(QStringLiteral("No songs...")));
  ui_->Queue->SetTitle(Translate(QStringLiteral("Queue")));
}

void MainFormAssembly::SetupSecondMonitorOptions() {
  const bool several = QGuiApplication::screens().size() > 1;
  for (const QString& option : secondMonitorOptions()) {
    OptionFlags::setProperty(option, OptionFlags::isPropertyOn(option), several);
  }
  // The settings dialog's one confinement, which its option's switch releases.
  if (OptionFlags::isPropertyOnAndEnabled(OptionCaption::kLockMouseCursorInsideTheApplication))
    parts_->settingsForm->Effects().Pointer().Confine(window_->frameGeometry());
}

void MainFormAssembly::ParkSecondaryWindows() {
  TQuivFactory* factory = GetFactory();
  QWidget* windows[] = {factory->GetKaraokeForm(), factory->GetCoverForm(), factory->GetCoverPlayingForm()};
  for (QWidget* window : windows) {
    window->show();
    WindowParking::Park(window);
  }
}

void MainFormAssembly::StartLibraryImport(const QStringList& roots) {
  Q_UNUSED(roots);
  const QString missing = parts_->library->FirstMissingRoot();
  window_->SetInfo(Translate(QStringLiteral("Importing library...")));
  if (missing.isEmpty()) {
    window_->ShowQueueHint(Translate(QStringLiteral("Importing library...")),
                           Translate(QStringLiteral("Please wait...")), QStringLiteral("0"),
                           QueueHint::kLastingMs);
  } else {
    window_->ShowQueueHint(Translate(QStringLiteral("Error")),
                           Translate(QStringLiteral("Some of your music roots are unavailable!")) +
                               QStringLiteral("\n") + missing,
                           QStringLiteral("0"), QueueHint::kLastingMs);
  }
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  parts_->library->Tree().Clear(true);
  WindowParking::Park(GetFactory()->GetCoverForm());
  browser->BeginUpdate();
  Log::message(QStringLiteral("Creating import thread"));
  parts_->library->StartImport(parts_->settingsForm->LibraryViewMode());
}

void MainFormAssembly::CreateTrayIcon() {
  Log::message(QStringLiteral("FormShow: Creating tray icon"));
  window_->trayIcon = MakeTrayIcon(TrayAnimation::StillPicture());
  if (!window_->trayIcon) {
    Log::error(QStringLiteral("Unable to create trayIcon"));
    return;
  }
  window_->trayIcon->SetToolTip(QStringLiteral("The Qorvane"));
  window_->trayIcon->SetContextMenu(parts_->trayMenu);
  // Shown once the program is ready (the import check).
}

// Radio mode without a station: the status text and the full-size bubble say so until replaced.
void TMainForm::ShowNoStationChosen() {
  const QString title = Translate(QStringLiteral("No radio station chosen!"));
  SetInfo(title);
  ShowQueueHint(title, Translate(QStringLiteral("Please choose a radio station")), QStringLiteral("0"),
                QueueHint::kFullSizeMs);
}

void TMainForm::ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) {
  lastHint = QueueHint{};
  lastHint.title = title;
  lastHint.text = text;
  lastHint.image = image;
  lastHint.ms = int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
  ui_->Queue->ShowHint(title, text, image, lastHint.ms);
  Log::message(QStringLiteral("Hint: %1 - %2").arg(title, text));
}

// --- Filled by later pieces of work ------------------------------------------

void TMainForm::loadQueue() {
  parts_->queueRestored = true;
  PlaylistManager()->loadQueue();
}

TPlaylistManagerForm* TMainForm::PlaylistManager() {
  TPlaylistManagerForm* form = GetFactory()->GetPlaylistManagerForm();
  // Handed over once, when both exist: they are made with the playback and the song edits.
  PlaylistLibraryPartner* libraryPartner = jukebox_.PlaylistLibrary();
  if (parts_->playlistPartnersSet || !libraryPartner) return form;
  parts_->playlistPartnersSet = true;
  form->SetPartners(jukebox_.Playlists());
  form->SetLibraryPartner(*libraryPartner);
  return form;
}

// --- The one-second tick -----------------------------------------------------

void TMainForm::secondTimerTimer() { parts_->tick->Run(); }

void TMainForm::EnableSecondTimer() { parts_->secondTimer->start(); }

void TMainForm::DisableSecondTimer() {
  // The tick runs on this thread, so a busy one is below the caller on the
  // stack (a box it opened, a pick that lets events run): it cannot end
  // before the caller returns, and waiting for it would never end.
  if (parts_->tick->Busy())
    Log::message(QStringLiteral("DisableSecondTimer: The running tick is not waited for"));
  parts_->secondTimer->stop();
}

bool TMainForm::checkImportState() {
  if (!parts_->importCheck) {
    parts_->importTarget =
        std::make_unique<MainFormImportTarget>(*this, *parts_->library, *ui_->QuivLibraryControl,
                                               *parts_->songEdits, *ui_->radioPanel, *parts_->settingsForm);
    parts_->importCheck = std::make_unique<ImportStateCheck>(parts_->library->State(), *parts_->importTarget);
  }
  return parts_->importCheck->Run();
}

// --- Closing -------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Closing the main window ends the message loop; queued, so a close
  // before the loop runs still ends it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainForm::FormCloseQuery(bool& canClose) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  canClose = ApplicationClosing || parts_->sessionEnding || parts_->passwords->checkExitPassword();
  if (canClose) CleanUp();
}

void TMainForm::CloseForSessionEnd() {
  parts_->sessionEnding = true;
  close();
}

void TMainForm::BringToFront() {
  Log::message(QStringLiteral("Application: Another instance asked to show the window"));
  // A hidden player comes back with the windows that were open over it, over
  // it; one left open behind other programs comes to the front.
  const bool wasHidden = !isVisible() || isMinimized();
  ShowMainForm();
  if (!wasHidden) raise();
  activateWindow();
  TrayIconRestore();
}

void TMainForm::FormDestroy() {
  if (parts_->destroyed) return;
  parts_->destroyed = true;
  Log::message(QStringLiteral("FormDestroy: Args=") + CommandLineArgs + QStringLiteral(", restartCmd=") +
               restartCmd);
  parts_->assembly->DisconnectInput();
  CleanUp();
  // The factory's tag editor, song search and duplicates finder outlive this window and its partners.
  TQuivFactory& factory = *GetFactory();
  if (factory.HasTagEditorForm()) factory.GetTagEditorForm()->SetPartner(nullptr);
  if (factory.HasSongSearchForm()) factory.GetSongSearchForm()->DetachPartner();
  // The streaming thread outlives the window: it hands nothing more to it.
  parts_->spotifyTargets.reset();
  if (factory.HasDuplicatesForm()) factory.GetDuplicatesForm()->DetachPartner();
  // The import and the scans have ended: nothing changes the state any more.
  parts_->library->State().SetObserver(nullptr);
  // The process ends without destructors: the texts the language file learnt
  // last are saved now, before a restarted player reads it.
  if (parts_->translator && !parts_->translator->WaitUntilSaved(QDeadlineTimer(kExitThreadWaitMs))) {
    Log::error(QStringLiteral("FormDestroy: The language file was not saved within %1 ms").arg(kExitThreadWaitMs));
  }
  parts_->exit->RestartIfAsked();
}

void MainFormExit::RestartIfAsked() {
  QProcess process;
  if (restartCmd.isEmpty()) {
    if (CommandLineArgs == QStringLiteral("mce")) {
      Log::message(QStringLiteral("FormDestroy: No Media Center shell on window_ system - not started"));
    }
    return;
  }
  if (restartCmd == kResetSettings) {
    // A settings save still queued would land in the folder while it moves.
    if (TPropertyStorage* store = TPropertyStorage::Instance()) {
      store->WaitUntilSaved(QDeadlineTimer(kExitThreadWaitMs));
    }
    QFile dataFolder(DATADIR);
    if (!dataFolder.moveToTrash()) {
      const int code = int(dataFolder.error());
      ShowMessageDialog(QStringLiteral("Unable to reset settings! Error code %1").arg(code),
                        QStringLiteral("Error"), 16);
      Log::error(
          QStringLiteral("Setting NOT deleted! Error code %1 (%2)").arg(code).arg(dataFolder.errorString()));
    }
    process.setProgram(QDir(APPDIR).filePath(QStringLiteral("TheQorvane")));
    QStringList arguments{QStringLiteral("restart")};
    if (parts_->windowed) arguments << QStringLiteral("windowed");
    process.setArguments(arguments);
  } else {
    QStringList parts = QProcess::splitCommand(restartCmd);
    if (!parts.isEmpty()) process.setProgram(parts.takeFirst());
    process.setArguments(parts);
  }
  if (process.program().isEmpty() || !process.startDetached()) {
    Log::error(QStringLiteral("Unable to restart application. Error %1 (%2)")
                   .arg(int(process.error()))
                   .arg(process.errorString()));
  }
}
