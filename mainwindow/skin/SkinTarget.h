#pragma once
// Everything a skin load changes outside the loader, as the window answers it.
// Each member is pure so a window that forgets one does not build: an
// unbound step once left small screens with the large icons.

#include <QImage>
#include <QSize>
#include <QString>

class IniDocument;

class SkinTarget {
 public:
  virtual ~SkinTarget() = default;

  virtual bool Windowed() const = 0;
  virtual void RemoveSkinButtons() = 0;
  virtual void HideMovableComponents() = 0;
  virtual void ShowMovableComponents() = 0;
  virtual void SetListsUpdating(bool on) = 0;
  virtual bool PlaylistFillRunning() = 0;
  virtual void StopPlaylistFill() = 0;
  virtual void RestartPlaylistFill() = 0;
  // A Yes/No question; true for Yes.
  virtual bool Confirm(const QString& text) = 0;
  virtual QString Translate(const QString& text) = 0;
  // The window's painted backdrop.
  virtual void SetBackgroundPicture(const QImage& picture) = 0;
  // The backdrop the custom controls cut their pieces from (a custom graphic may replace it).
  virtual void SetBackgroundImage(const QImage& image) = 0;
  virtual void SetRadioBars(const QImage& top, const QImage& bottom) = 0;
  virtual void SetInfoImage() = 0;
  virtual QSize ClientSize() const = 0;
  // Both icon bars: the resting size and the magnified one, in pixels.
  virtual void SetIconSizes(int iconSize, int iconSizeLarge) = 0;
  virtual void LoadAndSetupPositions(const IniDocument& layout) = 0;
  virtual void LoadAndSetupFonts() = 0;
  virtual void SetupScreen() = 0;
  virtual void LoadAndSetupLibraryGraphics() = 0;
  virtual void SetDialogBackgrounds(const QImage& settings, const QImage& ripper, const QImage& help) = 0;
  virtual void SetupIconBars() = 0;
  virtual void Repaint() = 0;
};
