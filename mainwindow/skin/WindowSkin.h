#pragma once
// A loaded skin applied to the main window: the layout's design rectangles
// scaled onto the client area, the fonts, the backdrop and the pictures that
// the skin hands out. The window owns one; the skin loader drives it as its
// target, and the window's other parts read the skin's geometry from it.

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <memory>

#include "controls/QuivDock.h"
#include "controls/SkinBackground.h"
#include "core/FontSpec.h"
#include "core/SkinFonts.h"
#include "mainwindow/skin/DesignRects.h"
#include "mainwindow/skin/ScreenScale.h"
#include "mainwindow/skin/SkinTarget.h"
#include "platform/zoom/WindowZoomFactor.h"

namespace Ui {
class TMainForm;
}

class CoverWindowPlacement;
class SkinArchives;
class TMainForm;
class TSettingsForm;
class TQuivIconBarControl;
class TQuivListControl;
class QWidget;

class WindowSkin : public SkinTarget, public WindowZoomFactor {
 public:
  // The settings dialog's previews and background follow the skin; it outlives this.
  WindowSkin(TMainForm& form, Ui::TMainForm& ui, TSettingsForm& settings, SkinArchives& archives,
             CoverWindowPlacement& covers);
  ~WindowSkin() override;

  // --- What the skin loader asks of the window -------------------------------
  bool Windowed() const override;
  void RemoveSkinButtons() override;
  void HideMovableComponents() override;
  void ShowMovableComponents() override;
  void SetListsUpdating(bool on) override;
  bool PlaylistFillRunning() override;
  void StopPlaylistFill() override;
  void RestartPlaylistFill() override;
  bool Confirm(const QString& text) override;
  QString Translate(const QString& text) override;
  void SetBackgroundPicture(const QImage& picture) override;
  void SetBackgroundImage(const QImage& image) override;
  void SetRadioBars(const QImage& top, const QImage& bottom) override;
  void SetInfoImage() override;
  QSize ClientSize() const override;
  void SetIconSizes(int iconSize, int iconSizeLarge) override;
  void LoadAndSetupPositions(const IniDocument& layout) override;
  void LoadAndSetupFonts() override;
  // Scales every control from its design rectangle to the client area.
  void SetupScreen() override;
  void LoadAndSetupLibraryGraphics() override;
  void SetDialogBackgrounds(const QImage& settings, const QImage& ripper, const QImage& help) override;
  void SetupIconBars() override;
  void Repaint() override;

  // Loads the current skin again for a new client size; a reload already
  // running (below on the stack) is waited for first.
  void ReloadForResize();
  // The fonts of the window's lists and station tree, and new ones for them
  // (the screensaver's queue follows the window's).
  SkinFonts CurrentFonts() const;
  void ApplyFonts(const SkinFonts& fonts);
  // The height of the library list's text as it is drawn at the current scale: the least any
  // text a guest touches is written in.
  int ListTextPixels() const;
  // The lists' scale, which the dialogs and menus grow by.
  float ZoomFactor() const override;
  // A reload for a resize is running; the spectrum tick skips meanwhile.
  bool Reloading() const { return reloading_; }
  // Replaces where the cover windows are placed (tests watch the screen set-up through it).
  void SetCoverWindowPlacement(CoverWindowPlacement& covers) { covers_ = &covers; }

  // --- The skin's geometry ---------------------------------------------------
  QSize DesignSize() const { return designSize_; }
  DesignRects& Rects() { return designRects_; }
  const DesignRects& Rects() const { return designRects_; }
  // The cover windows' design rectangles and their scaled copies.
  QRect LargeCoverRect() const { return largeCoverRect_; }
  QRect SmallCoverRect() const { return smallCoverRect_; }
  QRect LargeCoverBounds() const { return largeCoverBounds_; }
  QRect SmallCoverBounds() const { return smallCoverBounds_; }
  TColor NowPlayingBackground() const { return nowPlayingBackground_; }
  const TFontSpec& NowPlayingFont() const { return nowPlayingFont_; }
  TColor CoverBorderColor() const { return coverBorderColor_; }
  // Heights of the news panel's top and bottom bar pictures.
  int NewsTopHeight() const { return newsTopHeight_; }
  int NewsBottomHeight() const { return newsBottomHeight_; }
  // The skin's background member for the custom controls (null when missing).
  const QImage& BackgroundImage() const { return backgroundImage_; }
  // The news panel's picture, a resource of the program file.
  const QImage& InfoImage() const { return infoImage_; }
  const QImage& RadioTop() const { return radioTop_; }
  const QImage& RadioBottom() const { return radioBottom_; }
  // The window's painted backdrop.
  const SkinBackground& Background() const { return background_; }
  SkinBackground& Background() { return background_; }

 private:
  // The skin's background behind the lists, the spectrum, the bars and the skin buttons.
  void SetSkinBackgrounds(const QImage& image);
  std::unique_ptr<QuivDock> LoadDock(const QString& size);
  void ResizeComponents(QWidget* parent, const ScreenScale& scale);
  void ResizeComponent(QWidget* widget, const ScreenScale& scale);
  void PlaceNewsPanelContents();
  // The station tree's font and colours against the panel's background.
  void ApplyStationTreeLook();
  void PlaceIconBar(TQuivIconBarControl* bar, const DesignRect& record, const ScreenScale& scale);
  QList<TQuivIconBarControl*> IconBars() const;

  TMainForm& form_;
  Ui::TMainForm& ui_;
  TSettingsForm& settings_;
  SkinArchives& archives_;
  CoverWindowPlacement* covers_;

  QSize designSize_{1024, 768};
  DesignRects designRects_;
  QRect largeCoverRect_{392, 462, 240, 240};
  QRect smallCoverRect_{907, 5, 114, 114};
  QRect largeCoverBounds_;
  QRect smallCoverBounds_;
  TColor nowPlayingBackground_ = 0x444444;
  TFontSpec nowPlayingFont_;
  TColor coverBorderColor_ = 0;
  int newsTopHeight_ = 0;
  int newsBottomHeight_ = 0;
  QImage backgroundImage_;
  QImage infoImage_;
  // Kept for the radio panel, which paints them when it arrives.
  QImage radioTop_;
  QImage radioBottom_;
  SkinBackground background_;

  QList<QWidget*> hiddenPanels_;
  QList<TQuivListControl*> updatingLists_;
  bool reloading_ = false;
  bool screenSetupBusy_ = false;
  // The station tree's font as the skin's font file gave it.
  TFontSpec radioFont_{QStringLiteral("Tahoma"), -11, 0, 0};
  // The radio panel's background as the skin's layout gave it.
  TColor radioBackground_ = 0x00888888;
  // Label point sizes at design size, so every set-up scales from them.
  QHash<QString, qreal> designFontSizes_;
};
