#pragma once
// Applies a skin archive to the main window: removes what the previous skin
// made, reads the layout and the pictures, hands them to the window through
// its steps and shows the window again. On every early exit the window is
// restored as it was (panels shown, lists out of update mode).

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class IniDocument;
class SkinArchives;

class SkinLoader {
 public:
  // What the window does for each step; a step left empty is skipped.
  struct Steps {
    std::function<bool()> windowed;
    std::function<void()> removeSkinButtons;
    std::function<void()> hideMovableComponents;
    std::function<void()> showMovableComponents;
    std::function<void(bool)> setListsUpdating;
    std::function<bool()> playlistFillRunning;
    std::function<void()> stopPlaylistFill;
    std::function<void()> restartPlaylistFill;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString&)> confirm;
    std::function<QString(const QString&)> translate;
    // The background picture and the same member for the custom controls.
    std::function<void(const QImage&)> setBackgroundPicture;
    std::function<void(const QImage&)> setBackgroundImage;
    std::function<void(const QImage& top, const QImage& bottom)> setRadioBars;
    std::function<void()> setInfoImage;
    std::function<QSize()> clientSize;
    std::function<void(int iconSize, int iconSizeLarge)> setIconSizes;
    std::function<void(const IniDocument& layout)> loadAndSetupPositions;
    std::function<void()> loadAndSetupFonts;
    std::function<void()> setupScreen;
    std::function<void()> loadAndSetupLibraryGraphics;
    std::function<void(const QImage& settings, const QImage& ripper, const QImage& help)>
        setDialogBackgrounds;
    std::function<void()> setupIconBars;
    std::function<void()> repaint;
  };

  // The layout version below which a skin counts as obsolete.
  static constexpr int kCurrentVersion = 5000;
  // Client areas above this many pixels (1280 x 800) get the large icons.
  static constexpr qint64 kLargeIconArea = 1024000;

  SkinLoader(SkinArchives& archives, Steps steps, QString appDir, QString dataDir);

  // Applies skin name (a file in the skins folder).
  void Load(const QString& name);

 private:
  // The load from opening the archive on; false where it ended early.
  bool Apply(const QString& name);
  void Restore();
  QString PositionsPath() const;

  SkinArchives& archives_;
  Steps steps_;
  QString appDir_;
  QString dataDir_;
  bool listsUpdating_ = false;
  bool panelsHidden_ = false;
};
