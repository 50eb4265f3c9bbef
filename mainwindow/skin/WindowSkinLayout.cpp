// The skin's positions file read into the design rectangles, and the whole
// window scaled from them to the client area.

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/SecondTick.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/CoverWindowPlacement.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinLayout.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

// Sized from their pictures or the monitor, never from the design.
// The radio panel's contents stack in its own layout: bars as high as their pictures, the title
// band, and the tree in the rest.
const QStringList kUnscaled = {QStringLiteral("InfoPanel"),        QStringLiteral("ImageRadioTop"),
                               QStringLiteral("ImageRadioBottom"), QStringLiteral("ImageInfoPanel"),
                               QStringLiteral("ImageInfoTop"),     QStringLiteral("ImageInfoBottom"),
                               QStringLiteral("radioTitleBand"),   QStringLiteral("radioTreeView")};

// Same order as the pieces array in LoadDock(): the index that picks a name here picks the picture
// it is loaded into there, so the two must change together.
const char* const kDockPieces[] = {"DockLeftTop",    "DockLeftCenter",   "DockLeftBottom",
                                   "DockRightTop",   "DockRightCenter",  "DockRightBottom",
                                   "DockTopLeft",    "DockTopCenter",    "DockTopRight",
                                   "DockBottomLeft", "DockBottomCenter", "DockBottomRight"};

// Qt's inner widgets (viewports, scroll bars) carry "qt_" names or none.
bool isOwnControl(const QWidget* widget) {
  return !widget->isWindow() && !widget->objectName().isEmpty() &&
         !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Reached from PlaceIconBar() for the four edges only; a bar without an edge gets pNone there
// directly.
TPlacement toPlacement(BarPlacement code) {
  switch (code) {
    case BarPlacement::Top:
      return TPlacement::pTop;
    case BarPlacement::Left:
      return TPlacement::pLeft;
    case BarPlacement::Right:
      return TPlacement::pRight;
    case BarPlacement::Bottom:
      return TPlacement::pBottom;
    default:
      return TPlacement::pNone;
  }
}

}  // namespace
// Member names are built as "Dock/", the size, the piece and ".png", such as DockLeftTop.png for
// the first.
std::unique_ptr<QuivDock> WindowSkin::LoadDock(const QString& size) {
  auto dock = std::make_unique<QuivDock>();
  QImage* pieces[] = {&dock->DockLeftTop,    &dock->DockLeftCenter,   &dock->DockLeftBottom,
                      &dock->DockRightTop,   &dock->DockRightCenter,  &dock->DockRightBottom,
                      &dock->DockTopLeft,    &dock->DockTopCenter,    &dock->DockTopRight,
                      &dock->DockBottomLeft, &dock->DockBottomCenter, &dock->DockBottomRight};
  for (int i = 0; i < 12; ++i) {
    archives_.LoadImage(QStringLiteral("Dock/") + size + QLatin1Char('/') + QLatin1String(kDockPieces[i]) +
                            QStringLiteral(".png"),
                        *pieces[i]);
  }
  return dock;
}

// Takes a new layout over: each control gets its unscaled bounds and a record in designRects_,
// from which SetupScreen() later works out the scaled geometry. SetupScreen() therefore has to
// follow. The heights of the news bars must be known before the call, because the news panel is
// placed with them here.
void WindowSkin::LoadAndSetupPositions(const IniDocument& ini) {
  const SkinLayout layout = SkinLayout::Read(ini);
  // Must be stored first, since the scale below and the one in SetupScreen() are both worked out
  // from it.
  designSize_ = QSize(layout.skinWidth, layout.skinHeight);
  const ScreenScale scale = ScreenScale::For(form_.size(), designSize_.width(), designSize_.height());

  // The lists need their factors before ApplyStationTreeLook() further down, which measures the
  // library list's text.
  ui_.QuivLibraryControl->SetScaleFactor(scale.x, scale.y);
  ui_.QuivSongControl->SetScaleFactor(scale.x, scale.y);
  ui_.Queue->SetScaleFactor(scale.x, scale.y);
  ui_.QuivIconBarControl1->SetScaleFactor(scale.x, scale.y);
  ui_.QuivExitIconBar->SetScaleFactor(scale.x, scale.y);
  ui_.SpectrumPanel1->SetScaleFactor(scale.x, scale.y);
  // The panels' close buttons are no list: their captions grow as the dialogs' do.
  for (QPushButton* close : {ui_.InfoCloseBtn, ui_.radioCloseButton}) {
    // Starts from the application's font for the button, not the button's own, so loading a layout
    // again does not grow an already grown caption. The factor never falls below 1: at a scale of
    // 0.8 the caption keeps its size, at 1.5 a 12 pixel font becomes 18.
    QFont font = QApplication::font(close);
    const qreal grow = std::max(qreal(1), qreal(scale.y));
    // Qt reports a pixel size of -1 for a font set in points, which then has to grow by its point
    // size.
    if (font.pixelSize() > 0) {
      font.setPixelSize(int(font.pixelSize() * grow));
    } else {
      font.setPointSizeF(font.pointSizeF() * grow);
    }
    close->setFont(font);
  }

  for (TQuivListControl* list :
       {static_cast<TQuivListControl*>(ui_.QuivLibraryControl),
        static_cast<TQuivListControl*>(ui_.QuivSongControl), static_cast<TQuivListControl*>(ui_.Queue)}) {
    list->SetBackgroundColor(layout.backgroundAlpha, layout.backgroundRed, layout.backgroundGreen,
                             layout.backgroundBlue);
  }

  // The object name is the key under which ResizeComponent() finds the record again, so renaming a
  // control in the form changes its key too.
  auto place = [this](QWidget* widget, const QRect& bounds) {
    widget->setGeometry(bounds);
    designRects_.Put(widget->objectName(), DesignFromBounds(bounds));
  };

  place(ui_.SpectrumPanel1, layout.spectrum);
  ui_.SpectrumPanel1->SetColors(layout.spectrumStart, layout.spectrumMiddle, layout.spectrumStop,
                                layout.spectrumAlpha);

  const QString dockSize = DockSize(form_.size());
  const std::pair<TQuivIconBarControl*, const SkinLayout::Bar*> bars[] = {
      {ui_.QuivIconBarControl1, &layout.iconBar}, {ui_.QuivExitIconBar, &layout.exitBar}};
  for (const auto& [bar, values] : bars) {
    // Each bar gets its own set of pictures, because a QuivDock is handed over by unique_ptr and
    // cannot be shared.
    bar->SetDock(LoadDock(dockSize));
    // An icon bar's record is no rectangle: its fields carry what PlaceIconBar() reads back. A
    // docked bar has its position in top and its placement code in left. A free bar at left 40 and
    // top 700 becomes {40, 5, 700, 0}, with x in top and y in bottom. The 5 is cast back to a
    // BarPlacement, so it has to stay the value of BarPlacement::None.
    DesignRect record{values->position, static_cast<int>(values->placement), 0, 0};
    if (values->placement == BarPlacement::None) record = DesignRect{values->left, 5, values->top, 0};
    designRects_.Put(bar->objectName(), record);
  }

  largeCoverRect_ = layout.largeCover;
  smallCoverRect_ = layout.smallCover;
  nowPlayingBackground_ = layout.nowPlayingBackground;
  nowPlayingFont_ = layout.nowPlayingFont;
  coverBorderColor_ = layout.coverBorderColor;

  place(ui_.radioPanel, layout.radioPanel);
  // Set before ApplyStationTreeLook(), which paints the tree against this colour.
  radioBackground_ = layout.radioBackground;
  ApplyStationTreeLook();
  // The settings dialog's tree takes over only the background colour; the rest of its palette is
  // kept.
  QPalette treePalette = settings_.StationTree()->palette();
  treePalette.setColor(QPalette::Base, ColorToQColor(layout.radioBackground));
  settings_.StationTree()->setPalette(treePalette);

  // A monitor number outside the list falls back to the primary screen, and with no screen at all
  // a 1024 x 768 area is assumed.
  QScreen* screen = QGuiApplication::screens().value(form_.primaryMonitor, QGuiApplication::primaryScreen());
  const QRect monitor = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // The panel needs its size first, as PlaceNewsPanelContents() centres the pictures within it.
  ui_.InfoPanel->setGeometry(NewsPanelGeometry(monitor, newsTopHeight_, newsBottomHeight_));
  PlaceNewsPanelContents();

  place(ui_.VideoPanel, layout.videoPanel);
  // The player fills whatever area the skin gives its panel, so a smaller panel crops no picture.
  designRects_.Put(ui_.WMP->objectName(),
                   DesignRect{0, 0, layout.videoPanel.height(), layout.videoPanel.width()});
  place(ui_.songPositionSlider, layout.songPositionSlider);
  place(ui_.QuivSongControl, layout.songsPanel);
  place(ui_.QuivLibraryControl, layout.libraryPanel);
  place(ui_.Queue, layout.queuePanel);
  // Has to come after place(), which records the plain panel rectangle under the same name; the
  // scaling is to work from QueueDesign() instead.
  designRects_.Put(ui_.Queue->objectName(), layout.QueueDesign());

  form_.LoadSkinButtons(ini, scale);

  QFile::remove(DATADIR + QStringLiteral("/positions.ini"));
  Log::message(QStringLiteral("LoadAndSetupPositions Done"));
}

// The bars and the news picture stacked in an 800-wide column, centred in the
// panel (which covers a monitor too small for it); the close button at the
// picture's top right corner.
void WindowSkin::PlaceNewsPanelContents() {
  const QSize panel = ui_.InfoPanel->size();
  // A panel 1920 wide puts the 800-wide column at 560; one 640 wide would give -80, which is held
  // at 0 so that the left edge stays visible. The top is held in the same way.
  const int left = std::max(0, (panel.width() - kNewsWidth) / 2);
  const int top = std::max(0, (panel.height() - newsTopHeight_ - kNewsBody - newsBottomHeight_) / 2);
  ui_.ImageInfoTop->setGeometry(left, top, kNewsWidth, newsTopHeight_);
  ui_.ImageInfoPanel->setGeometry(left, top + newsTopHeight_, kNewsWidth, kNewsBody);
  ui_.ImageInfoBottom->setGeometry(left, top + newsTopHeight_ + kNewsBody, kNewsWidth, newsBottomHeight_);
  const int button = ui_.InfoCloseBtn->width();
  // The button sits 8 pixels inside the picture's corner and so overlaps it; raise() keeps it
  // above the picture.
  ui_.InfoCloseBtn->move(left + kNewsWidth - button - 8, top + newsTopHeight_ + 8);
  ui_.InfoCloseBtn->raise();
}

// Scales the window's controls and cover rectangles to the current client size, with list updates,
// timers and spectrum paused meanwhile. A call that arrives while one is under way is dropped, not
// queued. The results come from the design records, so it can run again for every new size without
// rounding errors adding up.
void WindowSkin::SetupScreen() {
  if (screenSetupBusy_) return;
  screenSetupBusy_ = true;
  const QList<TQuivListControl*> lists = {ui_.QuivLibraryControl, ui_.QuivSongControl, ui_.Queue};
  for (TQuivListControl* list : lists) list->BeginUpdate();
  QTimer* timers[] = {form_.secondTimer(), form_.securityTimer()};
  bool wasActive[2] = {};
  // Noted before anything is stopped, so that a timer that was off beforehand does not come back
  // on. Either timer may be null.
  for (int i = 0; i < 2; ++i) wasActive[i] = timers[i] && timers[i]->isActive();
  // The spectrum comes back on if it was, resting or not: its first frame lays out the new size.
  SpectrumClock* spectrum = form_.parts_->spectrumClock.get();
  const bool spectrumWasOn = spectrum && spectrum->Enabled();

  // Whatever happens while scaling, the timers and lists come back.
  struct Restore {
    WindowSkin* skin;
    QTimer** timers;
    bool* wasActive;
    SpectrumClock* spectrum;
    bool spectrumWasOn;
    const QList<TQuivListControl*>& lists;
    // Runs on every way out, exceptions included, and balances the BeginUpdate() calls above.
    // start() begins a timer's interval afresh. The busy flag falls last, so a SetupScreen() set
    // off by one of the earlier steps is still dropped.
    ~Restore() {
      for (int i = 0; i < 2; ++i) {
        if (!timers[i]) continue;
        if (wasActive[i])
          timers[i]->start();
        else
          timers[i]->stop();
      }
      if (spectrum) spectrum->SetEnabled(spectrumWasOn);
      for (TQuivListControl* list : lists) list->EndUpdate();
      skin->screenSetupBusy_ = false;
    }
  } restore{this, timers, wasActive, spectrum, spectrumWasOn, lists};

  // The restore object already exists here, so whatever is stopped from now on is brought back.
  if (form_.secondTimer() && form_.parts_->tick) form_.DisableSecondTimer();
  if (spectrum) spectrum->SetEnabled(false);
  if (form_.securityTimer()) form_.securityTimer()->stop();

  const ScreenScale scale = ScreenScale::For(form_.size(), designSize_.width(), designSize_.height());
  Log::message(QStringLiteral("SetupScreen: Resizeing components (") + QString::number(scale.x) +
               QStringLiteral(", ") + QString::number(scale.y) + QLatin1Char(')'));
  ResizeComponents(&form_, scale);
  Log::message(QStringLiteral("SetupScreen: Resizeing components DONE"));

  // The cover rectangles are kept outside designRects_, so the walk over the controls does not
  // reach them and they are scaled here.
  largeCoverBounds_ = scale.ScaleBounds(largeCoverRect_);
  smallCoverBounds_ = scale.ScaleBounds(smallCoverRect_);
  covers_->PlaceCoverWindows(largeCoverBounds_, smallCoverBounds_);

  Log::message(QStringLiteral("SetupScreen: Sec mon?"));
  // Comes after the resizing because the panel must have its new size; the spectrum itself is
  // still off until the restore object goes.
  ui_.SpectrumPanel1->SetupSpectrum();
}

// Walks the direct children and leaves the deeper levels to ResizeComponent(), which calls back
// here for each control it has placed. Child windows are skipped. Exceptions are caught per child,
// so one control that fails is logged and its siblings are still scaled.
void WindowSkin::ResizeComponents(QWidget* parent, const ScreenScale& scale) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    try {
      ResizeComponent(widget, scale);
    } catch (const std::exception&) {
      Log::error(QStringLiteral("Error(SetupScreen) resizing <") + widget->objectName() + QLatin1Char('>'));
    } catch (...) {
      Log::error(QStringLiteral("Error(SetupScreen) resizing <") + widget->objectName() + QLatin1Char('>'));
    }
  }
}

// Places one control from its record, then its children. Each early return also ends the walk
// below that control: a container without a name or a record, an unscaled one and an icon bar
// leave their whole subtree as it is. A new container in the form therefore needs a record before
// its children can scale.
void WindowSkin::ResizeComponent(QWidget* widget, const ScreenScale& scale) {
  if (!isOwnControl(widget)) return;
  const QString name = widget->objectName();
  DesignRect record;
  // Looked up before the unscaled names are tested, so those need a record too if they are not to
  // be logged as missing.
  if (!designRects_.Find(name, record)) {
    Log::message(QStringLiteral("SetupScreen: Component <") + name +
                 QStringLiteral("> not found in list unable to place component correct!"));
    return;
  }
  if (kUnscaled.contains(name)) return;
  if (auto* bar = qobject_cast<TQuivIconBarControl*>(widget)) {
    PlaceIconBar(bar, record, scale);
    return;
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // The size is remembered on the first pass only, before this code has changed it. A 12 point
    // label becomes 18 at a scale of 1.5 and returns to 12 at 1; scaling the current font instead
    // would multiply the factors. A font set in pixels reports -1 and keeps its size.
    if (!designFontSizes_.contains(name)) designFontSizes_.insert(name, label->font().pointSizeF());
    QFont font = label->font();
    const qreal designSize = designFontSizes_.value(name);
    if (designSize > 0) font.setPointSizeF(designSize * scale.y);
    label->setFont(font);
  }
  const QRect target = scale.Scale(record);
  // A skin button is only moved; its size is not taken from the record.
  if (qobject_cast<TQuivButton*>(widget)) {
    widget->move(target.topLeft());
  } else {
    widget->setGeometry(target);
  }
  // Worked out from the scaled height, so it has to be renewed on each pass.
  if (widget == ui_.Queue) ui_.Queue->InfoOffset = QueueInfoOffset(target.height(), form_.IsWindowed());
  // Child positions are relative to their parent, so the same scale holds at every depth.
  ResizeComponents(widget, scale);
}

// Reads back the record packed by LoadAndSetupPositions(), where left holds the placement code,
// not a coordinate.
void WindowSkin::PlaceIconBar(TQuivIconBarControl* bar, const DesignRect& record, const ScreenScale& scale) {
  const auto code = static_cast<BarPlacement>(record.left);
  switch (code) {
    case BarPlacement::Top:
    case BarPlacement::Left:
    case BarPlacement::Right:
    case BarPlacement::Bottom:
      bar->SetPosition(scale.ScaleX(record.top));
      bar->SetPlacement(toPlacement(code));
      break;
    case BarPlacement::None:
      // For a free bar, top carries x and bottom carries y, hence the horizontal factor on top.
      bar->move(scale.ScaleX(record.top), scale.ScaleY(record.bottom));
      bar->SetPlacement(TPlacement::pNone);
      break;
    // An unknown code from the skin leaves the bar's position and placement untouched.
    default:
      break;
  }
}
