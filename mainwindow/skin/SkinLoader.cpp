#include "mainwindow/skin/SkinLoader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/FileSizeCaps.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinLayout.h"
#include "mainwindow/skin/SkinPassword.h"
#include "mainwindow/skin/SkinTarget.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

const QString kDefaultArchive = QStringLiteral("The Qorvane.zip");
const QString kPositions = QStringLiteral("positions.ini");
const QString kBackground = QStringLiteral("BackGround.png");
// The design size of a layout that names none, and of nearly every skin.
constexpr int kCommonDesignWidth = 1024;
constexpr int kCommonDesignHeight = 768;

}  // namespace

SkinLoader::SkinLoader(SkinArchives& archives, SkinTarget& target, QString appDir, QString dataDir)
    : archives_(archives), target_(target), appDir_(std::move(appDir)), dataDir_(std::move(dataDir)) {}

QString SkinLoader::PositionsPath() const { return dataDir_ + QLatin1Char('/') + kPositions; }

void SkinLoader::Load(const QString& name) {
  const bool windowed = target_.Windowed();
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"),
                                windowed ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"), name);
  target_.RemoveSkinButtons();
  target_.HideMovableComponents();
  target_.SetListsUpdating(true);
  panelsHidden_ = true;
  listsUpdating_ = true;

  bool playlistFillStopped = false;
  bool finished = false;
  try {
    if (target_.PlaylistFillRunning()) {
      target_.StopPlaylistFill();
      playlistFillStopped = true;
    }
    finished = Apply(name);
    if (finished && playlistFillStopped) target_.RestartPlaylistFill();
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("LoadSkin: Exception: ") + QString::fromUtf8(error.what()));
  } catch (...) {
    Log::error(QStringLiteral("LoadSkin: Exception"));
  }
  // The layout file lives in the data folder only while it is read.
  QFile::remove(PositionsPath());
  if (!finished) Restore();
}

void SkinLoader::Restore() {
  if (panelsHidden_) target_.ShowMovableComponents();
  if (listsUpdating_) target_.SetListsUpdating(false);
  panelsHidden_ = false;
  listsUpdating_ = false;
}

bool SkinLoader::Apply(const QString& name) {
  QString path = appDir_ + QStringLiteral("/skins/") + name;
  Log::message(QStringLiteral("LoadSkin: Reading zip: ") + path);
  if (!QFileInfo(path).isFile()) path = appDir_ + QStringLiteral("/skins/") + kDefaultArchive;

  QString why;
  if (!archives_.OpenSkin(path, &why)) throw std::runtime_error(why.toStdString());
  // The background is the first picture read once the layout is in: a helper decodes it while
  // this thread reads the layout, within the bound the common design size gives. Should the
  // layout give another bound, this thread reads the background itself.
  archives_.DecodeAhead({kBackground},
                        archives_.PictureBound().expandedTo(QSize(kCommonDesignWidth, kCommonDesignHeight)));

  // The layout, extracted into the data folder; a missing member is looked
  // for as the first member, as the reader always did.
  ZipArchive& skin = archives_.Skin();
  const int member = skin.FindFileName(kPositions);
  const int index = member < 0 && !archives_.SkinFiles().isEmpty() ? 0 : member;
  if (index >= 0 && skin.IsEncrypted(index)) {
    Log::message(QStringLiteral("LoadSkin: Zip is encrypted"));
    skin.SetPassword(SkinPassword());
  }
  std::optional<QByteArray> layoutBytes;
  if (member >= 0) layoutBytes = skin.ExtractIndex(member, &why, FileSizeCaps::kSkinLayout);
  QString reason;
  if (layoutBytes && !SavedFile::Save(PositionsPath(), *layoutBytes, &reason)) {
    Log::error(SavedFile::FailureText(PositionsPath(), reason));
    layoutBytes.reset();
  }
  if (!layoutBytes) {
    Log::error(QStringLiteral("Unable to read positions!") +
               (why.isEmpty() ? QString() : QStringLiteral(" ") + why));
    return false;
  }

  IniDocument layout;
  if (!layout.load(PositionsPath(), FileSizeCaps::kSkinLayout)) {
    if (!layout.loadRefusal().isEmpty()) Log::error(layout.loadRefusal());
    Log::error(QStringLiteral("Unable to read positions!"));
    return false;
  }
  if (layout.readInteger(QStringLiteral("General"), QStringLiteral("Version"), 0) < kCurrentVersion) {
    const QString question = QStringLiteral("Skin is obsolete! Do you still want to continue?");
    if (!target_.Confirm(target_.Translate(question))) {
      Log::message(QStringLiteral("Not loading obsolete skin"));
      return false;
    }
    Log::message(QStringLiteral("WARNING: Loading obsolete skin"));
  }

  // The background is the backdrop every control cuts its piece from in
  // design pixels: pictures up to the design size are kept whole even on a
  // smaller screen.
  const QString general = QStringLiteral("General");
  const QSize design(std::clamp(layout.readInteger(general, QStringLiteral("SkinWidth"), kCommonDesignWidth), 0,
                                SkinLayout::kMaxDesignSide),
                     std::clamp(layout.readInteger(general, QStringLiteral("SkinHeight"), kCommonDesignHeight),
                                0, SkinLayout::kMaxDesignSide));
  archives_.SetPictureBound(archives_.PictureBound().expandedTo(design));

  Log::message(QStringLiteral("LoadSkin: Loading images"));
  QImage background;
  archives_.LoadImage(kBackground, background);
  // The rest decoded on a helper from the last one read on, while this
  // thread reads from the first: they meet half-way.
  archives_.DecodeAhead({QStringLiteral("Help.jpg"), QStringLiteral("Ripper.jpg"), QStringLiteral("Settings.jpg"),
                         QStringLiteral("RadioBottom.jpg"), QStringLiteral("RadioTop.jpg")});
  target_.SetBackgroundPicture(background);
  // Both readers give the same member unless a custom graphic replaces it.
  target_.SetBackgroundImage(archives_.HasCustomImage(kBackground) ? archives_.LoadImage(kBackground)
                                                                   : background);

  QImage radioTop;
  QImage radioBottom;
  archives_.LoadImage(QStringLiteral("RadioTop.jpg"), radioTop);
  archives_.LoadImage(QStringLiteral("RadioBottom.jpg"), radioBottom);
  target_.SetRadioBars(radioTop, radioBottom);
  target_.SetInfoImage();

  const QSize client = target_.ClientSize();
  const bool large = qint64(client.width()) * client.height() > kLargeIconArea;
  target_.SetIconSizes(large ? 48 : 32, large ? 64 : 48);

  Log::message(QStringLiteral("LoadSkin: Setup positions"));
  target_.LoadAndSetupPositions(layout);
  QFile::remove(PositionsPath());

  Log::message(QStringLiteral("LoadSkin: Setup fonts"));
  target_.LoadAndSetupFonts();
  target_.SetupScreen();

  Log::message(QStringLiteral("LoadSkin: Setup library graphics"));
  target_.LoadAndSetupLibraryGraphics();

  QImage settings;
  QImage ripper;
  QImage help;
  archives_.LoadImage(QStringLiteral("Settings.jpg"), settings);
  archives_.LoadImage(QStringLiteral("Ripper.jpg"), ripper);
  archives_.LoadImage(QStringLiteral("Help.jpg"), help);
  target_.SetDialogBackgrounds(settings, ripper, help);

  target_.SetupIconBars();
  target_.Repaint();
  target_.ShowMovableComponents();
  target_.SetListsUpdating(false);
  panelsHidden_ = false;
  listsUpdating_ = false;
  return true;
}
