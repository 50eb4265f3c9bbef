// The main window's layout: the skin's positions file read into the design
// rectangles, and the whole window scaled from them to the client area.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <exception>

#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/skin/SkinFonts.h"
#include "mainwindow/skin/SkinLayout.h"
#include "mainwindow/skin/SkinPassword.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

// Sized from their pictures or the monitor, never from the design.
const QStringList kUnscaled = {QStringLiteral("InfoPanel"),        QStringLiteral("ImageRadioTop"),
                               QStringLiteral("ImageRadioBottom"), QStringLiteral("ImageInfoPanel"),
                               QStringLiteral("ImageInfoTop"),     QStringLiteral("ImageInfoBottom")};

// The order is shared with the pieces array in LoadDock, which pairs name i with image i, so a
// change here needs the same change there. Each name is also the picture's file name without
// ".png".
const char* const kDockPieces[] = {"DockLeftTop",    "DockLeftCenter",   "DockLeftBottom",
                                   "DockRightTop",   "DockRightCenter",  "DockRightBottom",
                                   "DockTopLeft",    "DockTopCenter",    "DockTopRight",
                                   "DockBottomLeft", "DockBottomCenter", "DockBottomRight"};

// The library list's own font keys and the font each one sets.
const std::pair<SkinFonts::Key, TListFont> kLibraryFontKeys[] = {
    {SkinFonts::CategoryFont, TListFont::CategoryFont},
    {SkinFonts::CategoryShadowFont, TListFont::CategoryShadowFont},
    {SkinFonts::Font, TListFont::Font},
    {SkinFonts::ShadowFont, TListFont::ShadowFont},
    {SkinFonts::ExpandedFont, TListFont::ExpandedFont},
    {SkinFonts::ExpandedShadowFont, TListFont::ExpandedShadowFont},
    {SkinFonts::SubItemFont, TListFont::SubFont},
    {SkinFonts::SubItemShadowFont, TListFont::SubShadowFont},
    {SkinFonts::CountFont, TListFont::CountFont}};

// Serves both the main window's library and the preview in the settings dialog, so the two get the
// same set. The A-Z bar fonts are set apart because they have their own setters and no TListFont
// value.
void setLibraryFonts(TQuivLibraryControl& library, const SkinFonts& fonts) {
  for (const auto& [key, which] : kLibraryFontKeys) library.SetListFont(which, fonts[key]);
  library.SetAZFont(fonts[SkinFonts::AZBarFont]);
  library.SetAZHotFont(fonts[SkinFonts::AZBarHotFont]);
}

// The song list and the queue share the library's sub-item and category fonts.
void setSharedFonts(TQuivListControl& list, const SkinFonts& fonts) {
  list.SetSubFont(fonts[SkinFonts::SubItemFont]);
  list.SetSubShadowFont(fonts[SkinFonts::SubItemShadowFont]);
  list.SetCategoryFont(fonts[SkinFonts::CategoryFont]);
  list.SetCategoryShadowFont(fonts[SkinFonts::CategoryShadowFont]);
}

void setSongFonts(TQuivSongControl& songs, const SkinFonts& fonts) {
  songs.SetFont(fonts[SkinFonts::SongsFont]);
  songs.SetShadowFont(fonts[SkinFonts::SongsShadowFont]);
  setSharedFonts(songs, fonts);
}

void setQueueFonts(TMyQueue& queue, const SkinFonts& fonts) {
  queue.SetFont(fonts[SkinFonts::QueueFont]);
  queue.SetShadowFont(fonts[SkinFonts::QueueShadowFont]);
  setSharedFonts(queue, fonts);
}

// Qt's inner widgets (viewports, scroll bars) carry "qt_" names or none.
bool isOwnControl(const QWidget* widget) {
  // Windows are left out as well, since their geometry is not relative to this parent. A control
  // that fails this test is skipped together with its children.
  return !widget->isWindow() && !widget->objectName().isEmpty() &&
         !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Codes other than the four edges, None included, end as pNone.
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

// Loads the twelve frame pictures of one size from the skin, for example
// "Dock/<size>/DockLeftTop.png" for i = 0. The caller owns the result, and LoadAndSetupPositions
// calls this once per bar, so the two bars do not share a dock.
std::unique_ptr<QuivDock> TMainForm::LoadDock(const QString& size) {
  auto dock = std::make_unique<QuivDock>();
  QImage* pieces[] = {&dock->DockLeftTop,    &dock->DockLeftCenter,   &dock->DockLeftBottom,
                      &dock->DockRightTop,   &dock->DockRightCenter,  &dock->DockRightBottom,
                      &dock->DockTopLeft,    &dock->DockTopCenter,    &dock->DockTopRight,
                      &dock->DockBottomLeft, &dock->DockBottomCenter, &dock->DockBottomRight};
  for (int i = 0; i < 12; ++i) {
    LoadImage(QStringLiteral("Dock/") + size + QLatin1Char('/') + QLatin1String(kDockPieces[i]) +
                  QStringLiteral(".png"),
              *pieces[i]);
  }
  return dock;
}

// Takes the skin's layout over into the controls and into designRects, keyed by object name.
// Controls get their unscaled design bounds here; SetupScreen later scales from the records, so a
// control that is to follow the window size needs a record under its exact object name.
void TMainForm::LoadAndSetupPositions(const IniDocument& ini) {
  const SkinLayout layout = SkinLayout::Read(ini);
  skinWidth = layout.skinWidth;
  skinHeight = layout.skinHeight;
  const ScreenScale scale = ScreenScale::For(size(), skinWidth, skinHeight);

  ui_->QuivLibraryControl->SetScaleFactor(scale.x, scale.y);
  ui_->QuivSongControl->SetScaleFactor(scale.x, scale.y);
  ui_->Queue->SetScaleFactor(scale.x, scale.y);
  ui_->QuivIconBarControl1->SetScaleFactor(scale.x, scale.y);
  ui_->QuivExitIconBar->SetScaleFactor(scale.x, scale.y);
  ui_->SpectrumPanel1->SetScaleFactor(scale.x, scale.y);

  for (TQuivListControl* list :
       {static_cast<TQuivListControl*>(ui_->QuivLibraryControl),
        static_cast<TQuivListControl*>(ui_->QuivSongControl), static_cast<TQuivListControl*>(ui_->Queue)}) {
    list->SetBackgroundColor(layout.backgroundAlpha, layout.backgroundRed, layout.backgroundGreen,
                             layout.backgroundBlue);
  }

  // Sets the bounds and records them in one go, so that the geometry and the design record start
  // out equal.
  auto place = [this](QWidget* widget, const QRect& bounds) {
    widget->setGeometry(bounds);
    designRects.Put(widget->objectName(), DesignFromBounds(bounds));
  };

  place(ui_->SpectrumPanel1, layout.spectrum);
  ui_->SpectrumPanel1->SetColors(layout.spectrumStart, layout.spectrumMiddle, layout.spectrumStop,
                                 layout.spectrumAlpha);

  // The dock pictures come in several sizes, and the window's present size picks the folder.
  const QString dockSize = DockSize(size());
  const std::pair<TQuivIconBarControl*, const SkinLayout::Bar*> bars[] = {
      {ui_->QuivIconBarControl1, &layout.iconBar}, {ui_->QuivExitIconBar, &layout.exitBar}};
  for (const auto& [bar, values] : bars) {
    bar->SetDock(LoadDock(dockSize));
    // A bar's record is no real rectangle. PlaceIconBar reads its left as the placement code and
    // its top as the position along the edge, so these fields must be changed in both places
    // together.
    DesignRect record{values->position, static_cast<int>(values->placement), 0, 0};
    // A bar tied to no edge needs two coordinates instead of one position: PlaceIconBar takes x
    // from the record's top and y from its bottom.
    if (values->placement == BarPlacement::None) record = DesignRect{values->left, 5, values->top, 0};
    designRects.Put(bar->objectName(), record);
  }

  // The covers are kept as design rectangles outside designRects; SetupScreen scales them itself.
  largeCoverRect = layout.largeCover;
  smallCoverRect = layout.smallCover;
  nowPlayingBackground = layout.nowPlayingBackground;
  nowPlayingFont = layout.nowPlayingFont;
  coverBorderColor = layout.coverBorderColor;

  place(ui_->radioPanel, layout.radioPanel);
  // Starts from a copy of the tree's palette so that only the background changes. The station tree
  // in the settings dialog gets the same palette.
  QPalette treePalette = ui_->radioTreeView->palette();
  treePalette.setColor(QPalette::Base, ColorToQColor(layout.radioBackground));
  ui_->radioTreeView->setPalette(treePalette);
  GetFactory()->GetSettingsForm()->StationTree()->setPalette(treePalette);

  // An index outside the list of screens gives the primary screen. With no screen at all, a
  // monitor of 1024 x 768 is assumed so that the panel still gets a geometry.
  QScreen* screen = QGuiApplication::screens().value(primaryMonitor, QGuiApplication::primaryScreen());
  const QRect monitor = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  ui_->InfoPanel->setGeometry(NewsPanelGeometry(monitor, newsTopHeight, newsBottomHeight));

  place(ui_->VideoPanel, layout.videoPanel);
  place(ui_->songPositionSlider, layout.songPositionSlider);
  place(ui_->QuivSongControl, layout.songsPanel);
  place(ui_->QuivLibraryControl, layout.libraryPanel);
  place(ui_->Queue, layout.queuePanel);
  // Must follow the place call for the queue, which records the plain panel bounds under the same
  // name. The record used for scaling is the one from QueueDesign.
  designRects.Put(ui_->Queue->objectName(), layout.QueueDesign());

  LoadSkinButtons(ini, scale);

  // The values have all been taken from ini by now, so the file on disk is no longer needed.
  QFile::remove(DATADIR + QStringLiteral("/positions.ini"));
  Log::message(QStringLiteral("LoadAndSetupPositions Done"));
}

// Scales the whole window from the design records to its present size. The lists hold back their
// updates and the three timers rest meanwhile; Restore brings both back on the way out.
void TMainForm::SetupScreen() {
  // A call that arrives while scaling is under way returns at once. Otherwise it would note the
  // timers as stopped and pair the list updates a second time.
  if (screenSetupBusy_) return;
  screenSetupBusy_ = true;
  const QList<TQuivListControl*> lists = {ui_->QuivLibraryControl, ui_->QuivSongControl, ui_->Queue};
  for (TQuivListControl* list : lists) list->BeginUpdate();
  QTimer* timers[] = {secondTimer_, spectrumTimer_, securityTimer_};
  bool wasActive[3] = {};
  // Noted before anything is stopped, because Restore goes by these values. A timer that does not
  // exist stays false.
  for (int i = 0; i < 3; ++i) wasActive[i] = timers[i] && timers[i]->isActive();

  // Whatever happens while scaling, the timers and lists come back.
  struct Restore {
    TMainForm* form;
    // These point into locals of SetupScreen. That holds because restore is declared after them
    // and is therefore destroyed first.
    QTimer** timers;
    bool* wasActive;
    const QList<TQuivListControl*>& lists;
    // Runs at the normal end and also when an exception leaves SetupScreen. A timer that was
    // resting before is stopped again, even if something started it during the scaling.
    ~Restore() {
      for (int i = 0; i < 3; ++i) {
        if (!timers[i]) continue;
        if (wasActive[i])
          timers[i]->start();
        else
          timers[i]->stop();
      }
      for (TQuivListControl* list : lists) list->EndUpdate();
      form->screenSetupBusy_ = false;
    }
  } restore{this, timers, wasActive, lists};

  // Has to come after wasActive is filled and restore exists, or the timers would stay stopped
  // afterwards.
  if (secondTimer_ && tick_) DisableSecondTimer();
  if (spectrumTimer_) spectrumTimer_->stop();
  if (securityTimer_) securityTimer_->stop();

  const ScreenScale scale = ScreenScale::For(size(), skinWidth, skinHeight);
  Log::message(QStringLiteral("SetupScreen: Resizeing components (") + QString::number(scale.x) +
               QStringLiteral(", ") + QString::number(scale.y) + QLatin1Char(')'));
  // Starts with the window's direct children; ResizeComponent calls back for each control's own
  // children, so the whole tree is walked.
  ResizeComponents(this, scale);
  Log::message(QStringLiteral("SetupScreen: Resizeing components DONE"));

  largeCoverBounds = scale.ScaleBounds(largeCoverRect);
  smallCoverBounds = scale.ScaleBounds(smallCoverRect);
  // The callback may be unset. It runs after both cover bounds are computed, so it can work with
  // the new values.
  if (placeCoverWindows) placeCoverWindows();

  Log::message(QStringLiteral("SetupScreen: Sec mon?"));
  // Comes after ResizeComponents, when the panel already has its scaled geometry.
  ui_->SpectrumPanel1->SetupSpectrum();
}

// Handles one level of children. Child objects that are not widgets, and widgets that are windows
// of their own, are passed over.
void TMainForm::ResizeComponents(QWidget* parent, const ScreenScale& scale) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    // Caught per child, so a control that fails is logged and its siblings are still placed.
    try {
      ResizeComponent(widget, scale);
    } catch (const std::exception&) {
      Log::error(QStringLiteral("Error(SetupScreen) resizing <") + widget->objectName() + QLatin1Char('>'));
    } catch (...) {
      Log::error(QStringLiteral("Error(SetupScreen) resizing <") + widget->objectName() + QLatin1Char('>'));
    }
  }
}

// Places one control from its design record and then its children. Each early return also ends the
// descent, so nothing below an unnamed, unrecorded, unscaled or icon bar control is touched.
void TMainForm::ResizeComponent(QWidget* widget, const ScreenScale& scale) {
  if (!isOwnControl(widget)) return;
  const QString name = widget->objectName();
  DesignRect record;
  if (!designRects.Find(name, record)) {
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
    // The design size is remembered on the first pass and later passes start from it, not from the
    // scaled font. A 12 point label at scale 1.5 becomes 18; back at scale 1 it is 12 again, where
    // scaling the current font would leave it at 18.
    if (!designFontSizes_.contains(name)) designFontSizes_.insert(name, label->font().pointSizeF());
    QFont font = label->font();
    const qreal designSize = designFontSizes_.value(name);
    // Qt reports -1 for a font set in pixels; such a label keeps its size.
    if (designSize > 0) font.setPointSizeF(designSize * scale.y);
    label->setFont(font);
  }
  const QRect target = scale.Scale(record);
  // Buttons only move to the scaled corner and keep the size they have.
  if (qobject_cast<TQuivButton*>(widget)) {
    widget->move(target.topLeft());
  } else {
    widget->setGeometry(target);
  }
  // The offset follows from the scaled height, so it is worked out again on each pass.
  if (widget == ui_->Queue) ui_->Queue->InfoOffset = QueueInfoOffset(target.height(), windowed_);
  ResizeComponents(widget, scale);
}

// Reads the record that LoadAndSetupPositions packed for a bar. Position 100 at a horizontal scale
// of 1.5 puts a docked bar at 150.
void TMainForm::PlaceIconBar(TQuivIconBarControl* bar, const DesignRect& record, const ScreenScale& scale) {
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
      bar->move(scale.ScaleX(record.top), scale.ScaleY(record.bottom));
      bar->SetPlacement(TPlacement::pNone);
      break;
    // A code outside the known ones leaves the bar where it is.
    default:
      break;
  }
}

// Reads the font file from the skin, or the operator's own in its place, and gives the result to
// the window, the settings previews and the screen saver's queue. The early returns come before
// any font is set, so after a failure the present fonts stay.
void TMainForm::LoadAndSetupFonts() {
  const QString base = windowed_ ? QStringLiteral("FontsWindowed") : QStringLiteral("Fonts");
  const QString member = base + QStringLiteral(".ini");
  ZipArchive& skin = skinArchives_->Skin();
  const int index = skin.FindFileName(member);
  // A skin without this file is no error; nothing is logged.
  if (index < 0) return;
  if (skin.IsEncrypted(index)) {
    Log::message(QStringLiteral("LoadAndSetupPositions: file=<") + member + QStringLiteral("> is encrypted"));
    skin.SetPassword(SkinPassword());
  } else {
    // Set in both cases, so that a password from an earlier member does not carry over to this
    // one.
    skin.SetPassword(QByteArray());
  }
  QString why;
  const std::optional<QByteArray> bytes = skin.ExtractIndex(index, &why, FileSizeCaps::kFontFile);
  const QString extracted = DATADIR + QLatin1Char('/') + member;
  // When extraction fails, bytes is empty and nothing is saved; why then still holds the
  // extraction's reason.
  const bool saved = bytes && SavedFile::Save(extracted, *bytes, &why);
  if (!saved) {
    // Only a failed save is reworded with the file's path.
    if (bytes) why = SavedFile::FailureText(extracted, why);
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + member + QStringLiteral(" not extracted ") + why);
    return;
  }

  // The operator's own font file for this skin comes first; one that cannot
  // be read is left as it is and the skin's fonts are used.
  const QString skinBase = QFileInfo(skinArchives_->SkinPath()).completeBaseName();
  // For a skin named "Blue.zip" in windowed mode this is "FontsWindowed_Blue.ini". Only the last
  // extension is dropped, so "My.Blue.zip" gives "My.Blue".
  const QString userFile =
      DATADIR + QLatin1Char('/') + base + QLatin1Char('_') + skinBase + QStringLiteral(".ini");
  IniDocument ini;
  bool loaded = false;
  if (QFileInfo::exists(userFile)) {
    loaded = ini.load(userFile, FileSizeCaps::kFontFile);
    if (!loaded) {
      Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal() +
                 QStringLiteral(", the skin's fonts are used"));
    }
  }
  // The extracted file is read only when no operator's file was loaded. If neither can be read,
  // the extracted copy is removed and the fonts stay as they are.
  if (!loaded && !ini.load(extracted, FileSizeCaps::kFontFile)) {
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal());
    QFile::remove(extracted);
    return;
  }

  TQuivLibraryControl* library = ui_->QuivLibraryControl;
  TQuivSongControl* songs = ui_->QuivSongControl;
  TMyQueue* queue = ui_->Queue;
  SkinFonts current;
  // The fonts in use now are gathered under the same keys that are set again below, and go to Read
  // along with the ini. A new font key therefore needs a line here and one in the setters.
  for (const auto& [key, which] : kLibraryFontKeys) current[key] = library->ListFont(which);
  current[SkinFonts::AZBarFont] = library->AZFont();
  current[SkinFonts::AZBarHotFont] = library->AZHotFont();
  current[SkinFonts::SongsFont] = songs->ListFont(TListFont::Font);
  current[SkinFonts::SongsShadowFont] = songs->ListFont(TListFont::ShadowFont);
  current[SkinFonts::RadioFont] = radioFont_;
  current[SkinFonts::QueueFont] = queue->ListFont(TListFont::Font);
  current[SkinFonts::QueueShadowFont] = queue->ListFont(TListFont::ShadowFont);
  const SkinFonts fonts = SkinFonts::Read(ini, current);

  setLibraryFonts(*library, fonts);
  setSongFonts(*songs, fonts);
  setQueueFonts(*queue, fonts);
  // Kept in a member because the next load takes the current radio font from here, not from the
  // tree.
  radioFont_ = fonts[SkinFonts::RadioFont];
  ui_->radioTreeView->setFont(radioFont_.ToQFont());
  // The settings dialog's previews show what the window shows.
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  setLibraryFonts(*settings->PreviewLibrary(), fonts);
  setSongFonts(*settings->PreviewSongs(), fonts);
  setQueueFonts(*settings->PreviewQueue(), fonts);
  setQueueFonts(*GetFactory()->GetScreenSaverForm()->Queue(), fonts);
  settings->StationTree()->setFont(radioFont_.ToQFont());

  // Only the extracted copy goes; the operator's own file stays.
  QFile::remove(extracted);
}
