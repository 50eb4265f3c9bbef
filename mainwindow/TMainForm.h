#pragma once
// The player's one main window: it shows the jukebox it is given, full screen unless the command
// line holds "windowed", and keeps the design's commands as calls into the parts that do them. Its
// parts, build steps, menus and shutdown steps live in classes of their own (MainFormParts).

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/TSong.h"
#include "library/SongEditCommands.h"
#include "mainwindow/DeviceStartup.h"
#include "mainwindow/DisplayBusyFlag.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/WindowMessages.h"
#include "mainwindow/input/WindowCommand.h"
#include "platform/tray/TrayIcon.h"
#include "playback/QueueHint.h"

namespace Ui {
class TMainForm;
}

class CoinKeyInput;
class RadioStationTree;
class AccessPasswords;
class TQuivListItem;
class IdleState;
class QTimer;
class ScreenScale;
class WindowSkin;
class IniDocument;
class MainLibrary;
class QMenu;
class Jukebox;
class Player;
class TSpectrumPanel;
class TBalloonHint;
class TMyQueue;
class TPlaylistManagerForm;
class TQuivButton;
class TQuivIconBarControl;
class QTreeWidgetItem;
class TQuivLibraryControl;
class TQuivSongControl;
struct MainFormParts;

class TMainForm : public QWidget, public WindowMessages, public DisplayBusyFlag {
  Q_OBJECT
 public:
  // Shows the jukebox, which outlives the window.
  explicit TMainForm(::Jukebox& jukebox, QWidget* owner = nullptr);
  // A window alone (tests): it makes its own jukebox.
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;
  // The window's end, once (a process that ends without destroying its windows).
  void FormDestroy();

  // Shows the window the way the command line asks: full screen or windowed.
  void ShowMainWindow();
  // The first showing's start-up work; later calls do nothing.
  void FormShow();
  // Whether the window may close; cleans up when it may.
  void FormCloseQuery(bool& canClose);
  // The orderly shutdown; its work runs once.
  void CleanUp();
  // Closes like the exit command without the exit password: the system or the operator ends it.
  void CloseForSessionEnd();
  // Brings the window to the front (asked by a second start of the player).
  void BringToFront();
  // The song's cover in the browse (which 0) or now-playing (1) cover window, placed or parked.
  void DisplayCover(const TSongPtr& song, int which);
  // The song list's choice changed: its cover goes to the browse window.
  void QuivSongControlItemChanged();

  // The 60 ms display tick (TMainFormKaraoke.cpp).
  void spectrumTimerTimer();
  // Starts the settings list's selected visualisation in the panel it draws on; -1 stops it.
  void SetVisualisation(int index);
  // The panel a plug-in or the bars draw on: the second monitor's with its option on and enabled.
  TSpectrumPanel* VisualisationPanel() const;

  // The one-second tick.
  void secondTimerTimer();
  void EnableSecondTimer();
  // Waits, running events, until a running tick has finished, then stops the timer.
  void DisableSecondTimer();
  bool checkImportState();
  // The saved queue back from its file, once the library is ready.
  void loadQueue();
  // Runs the tick now, but only while it runs anyway (the end of an import).
  void TickForImportState();
  // The playlist manager, given this window's player on first use.
  TPlaylistManagerForm* PlaylistManager();
  // The jukebox's playback (TMainFormSongStart.cpp).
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
  void QueueQueueChanged(const QList<TSongPtr>& songs);

  // State.
  bool IsWindowed() const;
  bool Started() const;
  bool SpectrumBusy() const override;
  void SetSpectrumBusy(bool busy) override;
  int primaryMonitor = 0;
  int secondaryMonitor = -1;
  ShortcutTexts shortcutTexts;
  // Caption of the station node played last; empty when none was played.
  QString playingRadio;
  // The station tree has a new or deleted station: the user's list is written at exit.
  bool RadioStationsChanged = false;
  RadioStationTree& RadioStations();
  QMenu* RadioMenu() const;
  QString skinName;
  // Null where the platform has no notification area.
  std::unique_ptr<TrayIcon> trayIcon;
  // The queue's hint bubble as last asked for: title, text, image, time in ms.
  QueueHint lastHint;
  QString infoText;  // the status text
  void SetInfo(const QString& text) override;
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  void ShowOverlayMessage(const QString& text, int seconds) override;

  // Skin.
  // The applied skin: its geometry, pictures and the screen set-up.
  WindowSkin& Skin();
  const WindowSkin& Skin() const;
  void LoadSkin(const QString& name);
  // The picture reader: member name into picture; false leaves it empty.
  bool LoadImage(const QString& name, QImage& picture);
  // The image reader of the custom controls (custom graphics first).
  QImage LoadImage(const QString& name);
  const QStringList& skinFiles() const;

  // List pieces, icon bars and skin buttons.
  // The skin buttons of the current skin, the full-screen-video button last;
  // the window owns them until the next skin load deletes them.
  QList<TQuivButton*> skinButtons;
  // The button whose function is "FullScreenVideoFunction", or null.
  TQuivButton* fullScreenVideoButton = nullptr;
  void LoadAndSetupLibraryGraphics();
  // The display options onto the lists, the A-Z bar and the radio panel.
  void SetupVisibleComponents();
  // Both icon bars built from Icons.zip, once.
  void LoadIcons();
  // Which icon-bar entries the options show, then both bars sized.
  void SetupIconBars();
  TQuivIconBarControl* commandBar() const;
  TQuivIconBarControl* exitBar() const;
  // Gives the settings dialog the skin buttons as option rows, or takes them back
  // (TMainFormIconBarButtons.cpp, with the option effects' targets).
  void AddIconBarButtons();
  void RemoveIconBarButtons();
  // Empties the library (rootIndex -1: all of it) after stopping everything that reads it.
  void CleanUpSongs(int rootIndex, bool remove);

  // Commands of the icon bars and skin buttons.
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
  // Without asking the exit password (the remote clients).
  void DoShutdown();
  void DoSleep();
  void SelectAllClick();
  void DeSelectAllClick();
  // A double-click on the queue passes the queue as sender.
  void ModifyQueueClick(QObject* sender = nullptr);
  void ScreenSaverActionExecute();
  // Shows the song search window whatever runs (the browser's search button).
  void QuivLibraryControlSearchClick();
  // The song search window, bound to this window's playback, shown.
  void ShowSongSearch();
  // Every visible window of the program hidden (positions kept) or brought back.
  void HideMainForm();
  void ShowMainForm();
  // The ways back after HideMainForm: the system's restore and the tray menu's "&Show".
  void TrayIconRestore();
  void MenuItem4Click();
  // The last focused control gets the focus back when the window shows.
  void FocusBack();
  // The one dispatch of the commands keys, skin buttons and menus share.
  void RunWindowCommand(WindowCommand command);
  void MonitorOff();
  void radioTreeViewDblClick();
  void InfoCloseBtnClick();
  // The tray menu's exit: the window closes the way it always does.
  void ExitActionClick();
  void ImgBtnClick(QObject* sender);
  void ImgBtnDBLClick(QObject* sender);
  // Connects to the station of a node of the radio tree.
  void PlayRadioNode(QTreeWidgetItem* node);
  // The station tree's popup menu commands.
  void AddToFavoritesActionExecute();
  void AddRadioStation1Click();
  void DeleteRadioStation1Click();
  void Disconnect1Click();

  // Song editing commands (TMainFormSongEdits.cpp).
  SongEditCommands& SongEdits();
  void menuChangeID3TagsClick();
  void EditID3Tagforallsongs1Click();
  // Shows the song in the library browser and the song list (the song search, the CD ripper).
  void SelectSong(const TSongPtr& song);
  void Delete1Click();
  void Deleteall1Click();
  void RenameFile1Click();
  void AddCoverArtClick();
  void FindCoverArtClick(SongEditCommands::CoverScope scope);
  void SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs);
  void RemovecoverartClick(SongEditCommands::CoverScope scope);
  void QuivLibraryControlCollapse();
  void QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt);
  void ShowNotSupportedHint();
  void songRatingClick(int stars);
  void SetRating(const TSongPtr& song, int stars);
  void Findduplicates1Click();

  // Input and the two-second tick (TMainFormInput.cpp).
  CoinKeyInput* CoinKeys();  // null until the input is connected
  IdleState& Idle();
  void BackgroundPanelMouseMove(int x, int y);
  // A pointer move over the spectrum panel: only the enlarged visualisation listens.
  void SpectrumPanel1MouseMove(int x, int y);
  // The enlarged visualisation back in its skin rectangle; false (logged) without one.
  bool UndoZoom();
  void QuivLibraryControlSubItemSelected(TQuivListItem* row, int subIndex, bool grouped);
  void ActiveControlChanged();
  QWidget* LastActiveControl() const;
  void securityTimerTimer();
  // Steps of the tick besides the play loop's.
  void CheckLibraryFocus();
  void CheckScreenSize();
  // The second monitor's place on the desktop; none with one monitor.
  std::optional<QRect> SecondaryMonitorGeometry() const;
  // The second monitor's display mode for full-screen visualisation there, and back.
  void SetSecondaryMonitorRes();
  void RestoreSecondaryMonitorRes();
  void UpdateTrayAnimation();

  QTimer* secondTimer() const;
  QTimer* spectrumTimer() const;
  QTimer* securityTimer() const;
  MainLibrary& Library();
  // The access locks of the settings, the shortcuts, the exit and the volume dialog.
  AccessPasswords& Passwords();
  TQuivLibraryControl* libraryControl() const;
  TQuivSongControl* songControl() const;
  TMyQueue* queue() const;
  // Replaces how the first showing opens the audio devices (tests refuse them).
  void SetDeviceStartup(DeviceStartup startup);
  // The balloon control every window uses: one balloon at a time.
  TBalloonHint* HintBalloon() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNoStationChosen();
  // The applied skin acts on the window's controls, timers and skin buttons.
  friend class WindowSkin;
  // The [Buttons] of the layout made into skin buttons (TMainFormSkinButtons.cpp).
  void LoadSkinButtons(const IniDocument& layout, const ScreenScale& scale);
  void RemoveSkinButtons();
  TMainForm(std::unique_ptr<::Jukebox> own, ::Jukebox* given, QWidget* owner);

  // Made here only for a window made alone; first, so it goes last.
  std::unique_ptr<::Jukebox> ownJukebox_;
  ::Jukebox& jukebox_;
  std::unique_ptr<Ui::TMainForm> ui_;
  // All else the window owns, in the order it is built; it goes before the form.
  std::unique_ptr<MainFormParts> parts_;
};
