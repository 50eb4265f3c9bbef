#pragma once
// The player's one main window: full screen unless the command line holds
// "windowed". It registers itself with the object factory as it is built,
// does its start-up work on the first showing, cleans up once when it closes,
// and carries out a pending restart or settings reset when it is destroyed.
// The monitor walk, the data files, the tick frame, the import check and the
// library each live in a class of their own that the window owns.

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "controls/QuivDock.h"
#include "controls/QuivIcon.h"
#include "core/FontSpec.h"
#include "core/TSong.h"
#include "mainwindow/DeviceStartup.h"
#include "mainwindow/MonitorWalk.h"
#include "mainwindow/RadioStationsFile.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/UsageDbFile.h"
#include "mainwindow/skin/DesignRects.h"
#include "mainwindow/skin/ScreenScale.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinBackground.h"
#include "mainwindow/skin/SkinLoader.h"

namespace Ui {
class TMainForm;
}

class ImportStateCheck;
class IniDocument;
class MainLibrary;
class QAction;
class QMenu;
class QSystemTrayIcon;
class MainFormChoiceLibrary;
class MainFormPlayerWindow;
class Player;
class SecondTick;
class TBalloonHint;
class TMyQueue;
class TPlaylistManagerForm;
class TQuivButton;
class TQuivIconBarControl;
class QTreeWidgetItem;
class TQuivLibraryControl;
class TQuivSongControl;
class Translator;

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* owner = nullptr);
  // Runs FormDestroy.
  ~TMainForm() override;

  // Shows the window the way the command line asks: full screen or windowed.
  void ShowMainWindow();
  // The first showing's start-up work; later calls do nothing.
  void FormShow();
  // Whether the window may close; cleans up when it may.
  void FormCloseQuery(bool& canClose);
  // The orderly shutdown; its work runs once.
  void CleanUp();
  // Closes like the exit command, without asking for the exit password: the
  // system or the kiosk's operator ends the player.
  void CloseForSessionEnd();
  // Brings the window to the front (asked by a second start of the player).
  void BringToFront();

  // --- The one-second tick ------------------------------------------------
  void secondTimerTimer();
  void EnableSecondTimer();
  // Waits, running events, until a running tick has finished, then stops the timer.
  void DisableSecondTimer();
  bool checkImportState();
  // The playback: the song start, the play loop, the admission, the automatic choice, the play
  // control and the play-count and duration lists (TMainFormSongStart.cpp).
  ::Player& Player();
  // The icon bars' play commands (the bars name window members; TMainFormPlayControl.cpp).
  void nextButtonClick();
  void pauseButtonClick();
  void clearButtonClick();
  void volUpBtnClick();
  void volDownBtnClick();
  void RandomSelect10ActionExecute();
  // The library menu's "Random play": the song list's songs into the queue in random order.
  void Randomplay1Click();
  // The main queue changed: the remote clients and the screensaver get the new list.
  void QueueQueueChanged(TMyQueue* sender, const QList<TSongPtr>& songs);

  // --- State ----------------------------------------------------------------
  bool IsWindowed() const { return windowed_; }
  bool Started() const { return started_; }
  int primaryMonitor = 0;
  int secondaryMonitor = -1;
  DisplayModeSnapshot secondaryDisplayMode;
  // Set by the first showing; until then no song starts and resizing does nothing.
  bool mainFormReady = false;
  DesignRects designRects;
  ShortcutTexts shortcutTexts;
  // Caption of the station node played last; empty when none was played.
  QString playingRadio;
  // The favourite stations in tree order, written at exit when they changed.
  QList<RadioStationsFile::Node> favouriteStations;
  bool RadioStationsChanged = false;
  // Credit1, Credit2, Credit3, reset, toggle.
  QStringList creditShortCuts;
  QString skinName;
  int sleepMinutes = 0;
  int sleepElapsed = 0;
  QWidget* lastActiveControl = nullptr;
  // Null where the platform has no notification area.
  QSystemTrayIcon* trayIcon = nullptr;
  // The queue's hint bubble as last asked for: title, text, image, time in ms.
  struct Hint {
    QString title;
    QString text;
    QString image;
    qint64 ms = 0;
  };
  Hint lastHint;
  QString infoText;  // the status text
  // Set while the skin is reloaded; the spectrum tick skips meanwhile.
  bool spectrumBusy = false;
  // The skin's background member for the custom controls (null when missing).
  QImage backgroundImage;
  // The news panel's picture, a resource of the program file.
  QImage infoImage;

  // --- Skin ---------------------------------------------------------------
  // The skin's design size and the cover windows' places and colours.
  int skinWidth = 1024;
  int skinHeight = 768;
  QRect largeCoverRect{392, 462, 240, 240};
  QRect smallCoverRect{907, 5, 114, 114};
  QRect largeCoverBounds;
  QRect smallCoverBounds;
  TColor nowPlayingBackground = 0x444444;
  TFontSpec nowPlayingFont;
  TColor coverBorderColor = 0;
  // Heights of the news panel's top and bottom bar pictures.
  int newsTopHeight = 0;
  int newsBottomHeight = 0;
  // Filled by the cover windows; skipped while empty.
  std::function<void()> placeCoverWindows;
  // The skin's fonts, or the operator's copy of them, onto the lists.
  void LoadAndSetupFonts();
  // Scales every control from its design rectangle to the client area.
  void SetupScreen();
  // Applies skin archive name from the skins folder.
  void LoadSkin(const QString& name);
  // The picture reader: member name into picture; false leaves it empty.
  bool LoadImage(const QString& name, QImage& picture);
  // The image reader of the custom controls (custom graphics first).
  QImage LoadImage(const QString& name);
  void SetBackgroundImage(const QImage& picture);
  const QStringList& skinFiles() const { return skinArchives_->SkinFiles(); }
  const SkinBackground& Background() const { return background_; }

  // --- List pieces, icon bars and skin buttons ------------------------------
  // The skin buttons of the current skin, the full-screen-video button last;
  // the window owns them until the next skin load deletes them.
  QList<TQuivButton*> skinButtons;
  // The button whose function is "FullScreenVideoFunction", or null.
  TQuivButton* fullScreenVideoButton = nullptr;
  // The skin's list pieces onto one set of library list, song list and queue.
  void LoadAndSetupControlers(TQuivLibraryControl* library, TQuivSongControl* songs, TMyQueue* queue);
  void LoadAndSetupLibraryGraphics();
  // The display options onto the lists, the A-Z bar and the radio panel.
  void SetupVisibleComponents();
  // Both icon bars built from Icons.zip, once.
  void LoadIcons();
  void AddIconImage(std::vector<QuivIcon>& list, const QString& caption, std::function<void()> handler,
                    const QString& name);
  // A member of the icon archive (or its custom graphic), null when it cannot be read.
  QImage LoadIconImage(const QString& name);
  // Which icon-bar entries the options show, then both bars sized.
  void SetupIconBars();
  // The bars appear by their options once the player is ready.
  void ShowIconBarsWhenReady();
  TQuivIconBarControl* commandBar() const;
  TQuivIconBarControl* exitBar() const;
  TQuivButton* CreateSkinButton(const QString& function, int top, int left, const QString& image,
                                const QString& imageOver, const QString& imagePressed,
                                const QString& imageDisabled, const QString& caption, const QString& hint,
                                int fontSize);
  // Gives the settings dialog the skin buttons as option rows, or takes them back
  // (TMainFormIconBarButtons.cpp, with the option effects' targets).
  void AddIconBarButtons();
  void RemoveIconBarButtons();
  // Empties the library (rootIndex -1: all of it) after stopping everything that reads it.
  void CleanUpSongs(int rootIndex, bool remove);

  // --- Commands of the icon bars and skin buttons ---------------------------
  void settingsButtonClick();
  void menuSearchButtonClick();
  void PlaylistButton1Click();
  void radioButtonClick();
  void ripCDButtonClick();
  void VisualizationButton1Click();
  void volumeButton1Click();
  void helpButtonClick();
  void MinimizeClick();
  void exitButtonClick();
  void sleepBtnClick();
  void shutdownBtnClick();
  void ImgBtnClick(QObject* sender);
  void ImgBtnDBLClick(QObject* sender);
  // Connects to the station of a node of the radio tree.
  void PlayRadioNode(QTreeWidgetItem* node);

  QTimer* secondTimer() const { return secondTimer_; }
  QTimer* spectrumTimer() const { return spectrumTimer_; }
  QTimer* securityTimer() const { return securityTimer_; }
  MainLibrary& Library() { return *library_; }
  TQuivLibraryControl* libraryControl() const;
  TQuivSongControl* songControl() const;
  TMyQueue* queue() const;
  // Replaces how the first showing opens the audio devices (tests refuse them).
  void SetDeviceStartup(DeviceStartup startup) { deviceStartup_ = std::move(startup); }
  // The balloon control every window uses: one balloon at a time.
  TBalloonHint* HintBalloon() const { return hintBalloon_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Construction and first showing.
  void SetupMonitors();
  void SetupWindowMode();
  void LoadLanguage();
  void ChooseSkin();
  void ReadDataFiles();
  void ReadShortcuts();
  void ApplyActionShortcuts();
  void CreateMenus();
  void SetupMediaPlayer();
  void CreateTimers();
  void SetListTexts();
  void SetupSongList();
  // The queue's skip menu and play counts.
  void SetupQueueDisplay();
  // A sub-item of "Skip queued song": the song at that place of the queue leaves it.
  void SkipQueuedSongClick(int index);
  void SetupSecondMonitorOptions();
  void ParkSecondaryWindows();
  void StartLibraryImport(const QStringList& roots);
  // The end of an import (or of the first full scan) and a missing library
  // run the tick at once instead of at its next second (TMainFormImportWake.cpp).
  void WakeTickOnImportStates();
  void TickForImportState();
  void CreateTrayIcon();
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms);
  void SetInfo(const QString& text);

  // Filled by the Parts that own them; called here so the order is fixed.
  SkinLoader::Steps SkinSteps();
  void HideMovableComponents();
  void ShowMovableComponents();
  void SetListsUpdating(bool on);
  // The skin's background behind the lists, the spectrum, the bars and the skin buttons.
  void SetSkinBackgrounds(const QImage& image);
  // Layout and scaling (TMainFormLayout.cpp).
  void LoadAndSetupPositions(const IniDocument& layout);
  // The [Buttons] of the layout made into skin buttons (TMainFormSkinButtons.cpp).
  void LoadSkinButtons(const IniDocument& layout, const ScreenScale& scale);
  void RemoveSkinButtons();
  void ResizeComponents(QWidget* parent, const ScreenScale& scale);
  void ResizeComponent(QWidget* widget, const ScreenScale& scale);
  void PlaceIconBar(class TQuivIconBarControl* bar, const DesignRect& record, const ScreenScale& scale);
  std::unique_ptr<QuivDock> LoadDock(const QString& size);
  void FormPaint();
  void FormResize();
  void SetSecondaryMonitorRes();
  void HandleRadioStations();
  void HandleVisuals();
  void loadQueue();
  // The playlist manager, its hooks into this window set on first use.
  TPlaylistManagerForm* PlaylistManager();

  // Steps of the tick besides the play loop's.
  void CheckLibraryFocus();
  void CheckScreenSize();
  void UpdateTrayAnimation();

  // The playback and the doors that reach it (TMainFormSongStart.cpp and the files it names).
  void CreatePlayer();
  void ConnectPlayLoop();
  void ConnectSongAdmission();
  void ConnectAutoChoice();
  void ConnectPlayControl();
  // Pushes the queue to the remote-control clients; there are none until the remote server exists.
  void BroadcastQueue(const QList<TSongPtr>& songs);
  void StartQueue();
  void StopQueue();
  friend class MainFormPlayerWindow;
  friend class MainFormChoiceLibrary;

  // Lets the settings dialog's option effects act on this window.
  void ConnectOptionTargets();
  friend class MainFormOptionTargets;

  // The settings dialog's hand-overs to this window (TMainFormSettings.cpp).
  void BindSettingsForm();
  void FormDestroy();
  // Steps of the clean-up (TMainFormCleanUp.cpp).
  void SaveQueueAtExit();
  void StopVideoAtExit();
  void SaveStateAtExit();
  void SaveRadioStations();
  bool SecondaryMonitorResChanged() const;
  void RestoreSecondaryMonitorRes();
  void SaveWindowPlacement();
  bool checkExitPassword();
  void RestartIfAsked();

  std::unique_ptr<Ui::TMainForm> ui_;
  std::unique_ptr<Translator> translator_;
  std::unique_ptr<MainLibrary> library_;
  std::unique_ptr<SecondTick> tick_;
  std::unique_ptr<ImportStateCheck> importCheck_;
  std::unique_ptr<MainFormPlayerWindow> playerWindow_;
  std::unique_ptr<MainFormChoiceLibrary> choiceLibrary_;
  std::unique_ptr<::Player> player_;
  // Read by the peak scanner thread: the window is built and not yet cleaned up.
  std::atomic<bool> mainWindowExists_{false};
  DeviceStartup deviceStartup_;
  std::unique_ptr<SkinArchives> skinArchives_;
  std::unique_ptr<SkinLoader> skinLoader_;
  SkinBackground background_;
  QList<QWidget*> hiddenPanels_;
  QList<class TQuivListControl*> updatingLists_;
  bool resizing_ = false;
  bool screenSetupBusy_ = false;
  // The station tree's font as the skin's font file gave it.
  TFontSpec radioFont_{QStringLiteral("Tahoma"), -11, 0, 0};
  // Label point sizes at design size, so every set-up scales from them.
  QHash<QString, qreal> designFontSizes_;
  QTimer* secondTimer_ = nullptr;
  QTimer* spectrumTimer_ = nullptr;
  QTimer* securityTimer_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  QMenu* libraryMenu_ = nullptr;
  QMenu* skipQueuedSongMenu_ = nullptr;
  int lastCredit_ = 0;
  bool windowed_ = false;
  bool started_ = false;
  bool sessionEnding_ = false;
  bool cleanedUp_ = false;
  bool playlistHooksSet_ = false;
  // Until the saved queue was restored, the empty queue at exit must not delete its file.
  bool queueRestored_ = false;
  // A count file refused or not read at the start is kept at exit, never
  // replaced by the little that was read.
  bool usageReadWhole_ = true;
  bool durationReadWhole_ = true;
  bool destroyed_ = false;
  TBalloonHint* hintBalloon_ = nullptr;
};
