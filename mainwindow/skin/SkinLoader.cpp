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
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

const QString kDefaultArchive = QStringLiteral("The Qorvane.zip");
const QString kPositions = QStringLiteral("positions.ini");

template <typename F, typename... Args>
void run(const F& step, Args&&... args) {
  if (step) step(std::forward<Args>(args)...);
}

}  // namespace

SkinLoader::SkinLoader(SkinArchives& archives, Steps steps, QString appDir, QString dataDir)
    : archives_(archives),
      steps_(std::move(steps)),
      appDir_(std::move(appDir)),
      dataDir_(std::move(dataDir)) {}

QString SkinLoader::PositionsPath() const { return dataDir_ + QLatin1Char('/') + kPositions; }

void SkinLoader::Load(const QString& name) {
  const bool windowed = steps_.windowed && steps_.windowed();
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"),
                                windowed ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"), name);
  run(steps_.removeSkinButtons);
  run(steps_.hideMovableComponents);
  run(steps_.setListsUpdating, true);
  panelsHidden_ = true;
  listsUpdating_ = true;

  bool playlistFillStopped = false;
  bool finished = false;
  try {
    if (steps_.playlistFillRunning && steps_.playlistFillRunning()) {
      run(steps_.stopPlaylistFill);
      playlistFillStopped = true;
    }
    finished = Apply(name);
    if (finished && playlistFillStopped) run(steps_.restartPlaylistFill);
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
  if (panelsHidden_) run(steps_.showMovableComponents);
  if (listsUpdating_) run(steps_.setListsUpdating, false);
  panelsHidden_ = false;
  listsUpdating_ = false;
}

bool SkinLoader::Apply(const QString& name) {
  QString path = appDir_ + QStringLiteral("/skins/") + name;
  Log::message(QStringLiteral("LoadSkin: Reading zip: ") + path);
  if (!QFileInfo(path).isFile()) path = appDir_ + QStringLiteral("/skins/") + kDefaultArchive;

  QString why;
  if (!archives_.OpenSkin(path, &why)) throw std::runtime_error(why.toStdString());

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
    const QString text = steps_.translate ? steps_.translate(question) : question;
    if (!steps_.confirm || !steps_.confirm(text)) {
      Log::message(QStringLiteral("Not loading obsolete skin"));
      return false;
    }
    Log::message(QStringLiteral("WARNING: Loading obsolete skin"));
  }

  // The background is the backdrop every control cuts its piece from in
  // design pixels: pictures up to the design size are kept whole even on a
  // smaller screen.
  const QString general = QStringLiteral("General");
  const QSize design(std::clamp(layout.readInteger(general, QStringLiteral("SkinWidth"), 1024), 0,
                                SkinLayout::kMaxDesignSide),
                     std::clamp(layout.readInteger(general, QStringLiteral("SkinHeight"), 768), 0,
                                SkinLayout::kMaxDesignSide));
  archives_.SetPictureBound(archives_.PictureBound().expandedTo(design));

  Log::message(QStringLiteral("LoadSkin: Loading images"));
  QImage background;
  archives_.LoadImage(QStringLiteral("BackGround.png"), background);
  run(steps_.setBackgroundPicture, background);
  // Both readers give the same member unless a custom graphic replaces it.
  const QString backgroundName = QStringLiteral("BackGround.png");
  run(steps_.setBackgroundImage,
      archives_.HasCustomImage(backgroundName) ? archives_.LoadImage(backgroundName) : background);

  QImage radioTop;
  QImage radioBottom;
  archives_.LoadImage(QStringLiteral("RadioTop.jpg"), radioTop);
  archives_.LoadImage(QStringLiteral("RadioBottom.jpg"), radioBottom);
  run(steps_.setRadioBars, radioTop, radioBottom);
  run(steps_.setInfoImage);

  const QSize client = steps_.clientSize ? steps_.clientSize() : QSize();
  const bool large = qint64(client.width()) * client.height() > kLargeIconArea;
  run(steps_.setIconSizes, large ? 48 : 32, large ? 64 : 48);

  Log::message(QStringLiteral("LoadSkin: Setup positions"));
  run(steps_.loadAndSetupPositions, layout);
  QFile::remove(PositionsPath());

  Log::message(QStringLiteral("LoadSkin: Setup fonts"));
  run(steps_.loadAndSetupFonts);
  run(steps_.setupScreen);

  Log::message(QStringLiteral("LoadSkin: Setup library graphics"));
  run(steps_.loadAndSetupLibraryGraphics);

  QImage settings;
  QImage ripper;
  QImage help;
  archives_.LoadImage(QStringLiteral("Settings.jpg"), settings);
  archives_.LoadImage(QStringLiteral("Ripper.jpg"), ripper);
  archives_.LoadImage(QStringLiteral("Help.jpg"), help);
  run(steps_.setDialogBackgrounds, settings, ripper, help);

  run(steps_.setupIconBars);
  run(steps_.repaint);
  run(steps_.showMovableComponents);
  run(steps_.setListsUpdating, false);
  panelsHidden_ = false;
  listsUpdating_ = false;
  return true;
}
