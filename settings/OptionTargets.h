#pragma once
// What the option effects change outside the settings dialog: the main
// window, its lists and bars, the queue, the library and the windows of the
// second monitor. The main window implements it and hands it to the dialog;
// until then the effects that need it do nothing.

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

class OptionTargets {
 public:
  enum class Bar { Main, Exit };
  // Display flags of the main window's library list, song list and queue.
  enum class ListFlag {
    ShowPlayCount,
    ShowRatings,
    ShowTrackNumbers,
    AutoSelectSubItems,
    SingleClickSelect,
    ShowAllSongsOnHeaderClick,
    AlignLeft,
    ShowClock,
    Show24HourClock,
    QueueCompactView,
    QueueAlwaysScroll,
    QueueShowsCovers,
  };

  virtual ~OptionTargets() = default;

  // The main window has finished its first showing.
  virtual bool Started() const = 0;
  virtual bool Windowed() const = 0;
  virtual void CloseMainWindow() = 0;
  // The main window's bounds on the screen.
  virtual QRect MainWindowBounds() const = 0;

  virtual void SetIconBarVisible(Bar bar, bool visible) = 0;
  // The entries' visibility, then the bar's size again.
  virtual void SetIconBarEntriesVisible(Bar bar, const QList<int>& entries, bool visible) = 0;

  virtual void SetListFlag(ListFlag flag, bool on) = 0;
  // The library list's selection: none.
  virtual void ClearLibrarySelection() = 0;
  virtual void SetQueueCreditMode(bool on, const QString& countText) = 0;
  virtual void SetPositionSliderVisible(bool visible) = 0;
  virtual void SetSearchPlayNowVisible(bool visible) = 0;
  virtual void SetDragZone(bool on) = 0;

  // Stops the playlist manager's loader, empties the library and scans every root again.
  virtual void RebuildLibrary() = 0;
  virtual void ReloadSkin() = 0;
  // Loads the skin of this file name (as "Retro.zip") from the skins folder.
  virtual void LoadSkin(const QString& fileName) = 0;
  // Held while the window is rebuilt (a skin load) or painted by the display
  // tick; whoever finds it held waits, running events, before taking it.
  virtual bool SpectrumBusy() const = 0;
  virtual void SetSpectrumBusy(bool busy) = 0;

  // Writes the library file now from the library browser; the playlist
  // manager reads it again only when asked.
  virtual void ExportLibrary(bool refreshPlaylistManager) = 0;
  // Stops the playlist manager's loader and empties the whole library.
  virtual void EmptyLibrary() = 0;
  // Reads the library file into the library browser in this layout, on the
  // calling thread; the browser stays in update mode until the tick has ended
  // the import.
  virtual void ImportLibrary(int sortMode) = 0;

  // Index of the first monitor that is not the primary one, -1 when there is none.
  virtual int FirstNonPrimaryMonitor() const = 0;
  // The spectrum window on that monitor (-1: where it is) and shown.
  virtual void ShowSpectrumWindow(int monitor) = 0;
  virtual void CloseSpectrumWindow() = 0;
  virtual void SetSecondaryMonitorRes() = 0;
  virtual void RestoreSecondaryMonitorRes() = 0;
  // The main window's secondary monitor; empty when there is none.
  virtual QRect SecondaryMonitorRect() const = 0;
  virtual void PlaceCoverPlayingWindow(const QRect& bounds) = 0;
  virtual void ParkCoverPlayingWindow() = 0;
  // Parks the browse cover window and the now-playing cover window.
  virtual void ParkCoverWindows() = 0;

  // The window's information balloon at anchor, from now on shown for durationMs.
  virtual void ShowInformationBalloon(const QString& title, const QString& text, QWidget* anchor,
                                      int durationMs) = 0;
  // Asks the operator for a new access password: the text as typed when the
  // window was closed with OK, nothing when it was closed any other way.
  virtual std::optional<QString> AskNewPassword() = 0;

  // The one-second tick held around the playlist choice.
  virtual void DisableSecondTimer() = 0;
  virtual void EnableSecondTimer() = 0;
  // Lets the operator pick the playlist random play takes its songs from;
  // false when no songs were loaded.
  virtual bool ChooseRandomPlaylist() = 0;

  // The skin's buttons on the main window (name: object name, hint: tool tip).
  virtual QList<QWidget*> SkinButtons() const = 0;

  // Starts the list's selected visualisation plug-in, or with -1 goes back to the built-in bars.
  virtual void SetVisualisation(int index) = 0;
};
