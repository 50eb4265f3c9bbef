/*
 * Supplies the window's pictures from a custom graphic on disk, a picture decoded earlier by the
 * helper, or an archive member unzipped and decoded on the spot. The file name lists decide which
 * archive serves a name, and the stored paths tie the helper's pictures to the archive they came
 * from. Archives are therefore opened and the bound set before pictures are asked for ahead;
 * whatever the helper can't supply is read here instead. Opening either archive discards
 * everything decoded ahead.
 */
#include "mainwindow/skin/SkinArchives.h"

#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "core/FileSizeCaps.h"
#include "mainwindow/skin/SkinPassword.h"
#include "mainwindow/skin/SkinPicture.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

namespace {

// Only the part of name after the last slash is compared, ignoring case, so "Icons/64x64/Help.png"
// matches a listed "help.png".
bool containsFileName(const QStringList& files, const QString& name) {
  const QString normal = ZipArchive::NormalPath(name);
  const QString fileName = normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
  return files.contains(fileName, Qt::CaseInsensitive);
}

}  // namespace

SkinArchives::SkinArchives(QString dataDir, const CustomGraphicsSwitch& customGraphics)
    : dataDir_(std::move(dataDir)), customGraphics_(customGraphics) {}

SkinArchives::~SkinArchives() { ahead_.reset(); }

bool SkinArchives::OpenSkin(const QString& path, QString* error) {
  // The old state goes before the open is tried: ReaderOf consults only the name lists, so after a
  // failed open it finds nothing in this archive, and no picture of the former one can be taken.
  ahead_.reset();
  skinFiles_.clear();
  skinPath_.clear();
  if (!skin_.Open(path, error)) return false;
  skinFiles_ = skin_.FileNames();
  skinPath_ = path;
  return true;
}

bool SkinArchives::OpenIcons(const QString& path, QString* error) {
  ahead_.reset();
  iconFiles_.clear();
  iconsPath_.clear();
  if (!icons_.Open(path, error)) return false;
  iconFiles_ = icons_.FileNames();
  iconsPath_ = path;
  return true;
}

ZipArchive* SkinArchives::ReaderOf(const QString& name) {
  // The skin is asked first, so a file name present in both archives comes from the skin.
  if (containsFileName(skinFiles_, name)) return &skin_;
  if (containsFileName(iconFiles_, name)) return &icons_;
  return nullptr;
}

const char* SkinArchives::FormatOf(const QString& name) {
  const QString upper = name.toUpper();
  // The letters may stand anywhere in the name and JPG is tested first: "a.jpg.png" counts as JPG,
  // while "a.gif" gives null.
  return upper.contains(QStringLiteral("JPG"))   ? "JPG"
         : upper.contains(QStringLiteral("PNG")) ? "PNG"
         : upper.contains(QStringLiteral("BMP")) ? "BMP"
                                                 : nullptr;
}

void SkinArchives::DecodeAhead(const QStringList& names) { DecodeAhead(names, pictureBound_); }

void SkinArchives::DecodeAhead(const QStringList& names, QSize bound) {
  ahead_.reset();
  // Counts for the current request only; takenAheadInAll_ runs on across requests.
  takenAhead_ = 0;
  std::vector<SkinPicturesAhead::Picture> pictures;
  for (const QString& name : names) {
    ZipArchive* reader = ReaderOf(name);
    const char* format = FormatOf(name);
    // A name in neither archive, or without a format, could not be decoded by the picture reader
    // either, so the helper is not given it.
    if (reader == nullptr || format == nullptr) continue;
    // Archive path, format and bound are stored with the name because TakeAhead asks for the same
    // four values; a difference in one of them means no match.
    pictures.push_back({name, reader == &skin_ ? skinPath_ : iconsPath_, format, bound});
  }
  ahead_ = std::make_unique<SkinPicturesAhead>(std::move(pictures));
}

void SkinArchives::DecodeIconsAhead(const QStringList& names) {
  ahead_.reset();
  takenAhead_ = 0;
  std::vector<SkinPicturesAhead::Picture> pictures;
  if (icons_.IsOpen()) {
    // The empty format is deliberate: LoadIconImage passes a null format, which TakeAhead turns
    // into an empty QByteArray, and the two have to agree.
    for (const QString& name : names) pictures.push_back({name, iconsPath_, QByteArray(), pictureBound_});
  }
  ahead_ = std::make_unique<SkinPicturesAhead>(std::move(pictures));
}

std::optional<QImage> SkinArchives::TakeAhead(ZipArchive& reader, const QString& archive, const QString& name,
                                              const char* format) {
  // An empty path means the archive is not open. LoadIconImage gets here without going through
  // ReaderOf, so this has to be checked.
  if (!ahead_ || archive.isEmpty()) return std::nullopt;
  std::optional<QImage> image = ahead_->Take({name, archive, QByteArray(format), pictureBound_});
  // The bytes count against this reader's budget as if it had inflated them.
  if (!image || !reader.Admits(reader.FindPath(name), FileSizeCaps::kPicture)) return std::nullopt;
  ++takenAhead_;
  ++takenAheadInAll_;
  Log::message(QStringLiteral(" LoadImage : Unzipping image < ") + name + QStringLiteral(" > "));
  Log::message(QStringLiteral(" LoadImage : Image < ") + name + QStringLiteral(" > unzipped "));
  return image;
}

std::optional<QByteArray> SkinArchives::ExtractMember(const QString& name) {
  Log::message(QStringLiteral(" LoadImage : Unzipping image < ") + name + QStringLiteral(" > "));
  ZipArchive* reader = ReaderOf(name);
  if (reader == nullptr) {
    Log::error(QStringLiteral(" LoadImage : Unable to find file"));
    return std::nullopt;
  }
  // The reader object is kept between members, so the password is set afresh for each one; the
  // empty password clears what an earlier encrypted member left behind.
  if (reader->IsEncrypted(reader->FindFileName(name))) {
    Log::message(QStringLiteral("LoadSkin: file=<") + name + QStringLiteral("> is encrypted"));
    reader->SetPassword(SkinPassword());
  } else {
    reader->SetPassword({});
  }
  return ExtractFrom(*reader, name);
}

// The password must already be set on reader; ExtractMember and LoadIconImage both do so just
// before calling.
std::optional<QByteArray> SkinArchives::ExtractFrom(ZipArchive& reader, const QString& name) {
  QString why;
  std::optional<QByteArray> bytes = reader.Extract(name, &why, FileSizeCaps::kPicture);
  if (!bytes) {
    Log::error(QStringLiteral(" LoadImage : ERROR Unable to unzip image < ") + name + QStringLiteral(" > ") +
               why);
    return std::nullopt;
  }
  Log::message(QStringLiteral(" LoadImage : Image < ") + name + QStringLiteral(" > unzipped "));
  return bytes;
}

// picture is assigned only on success. After false it still holds its former content, and both
// LoadImage versions clear it themselves.
bool SkinArchives::Decode(const QString& name, const QByteArray& bytes, QImage& picture) const {
  const char* format = FormatOf(name);
  if (!format) return false;
  QImage decoded = DecodeSkinPicture(bytes, format, pictureBound_, name);
  if (decoded.isNull()) return false;
  picture = std::move(decoded);
  return true;
}

// Custom graphics are not consulted here, unlike in the one-argument version. An exception is
// logged and ends like a failed decode, with picture cleared and false returned.
bool SkinArchives::LoadImage(const QString& name, QImage& picture) {
  bool loaded = false;
  try {
    ZipArchive* reader = ReaderOf(name);
    std::optional<QImage> ahead =
        reader ? TakeAhead(*reader, reader == &skin_ ? skinPath_ : iconsPath_, name, FormatOf(name))
               : std::nullopt;
    if (ahead) {
      picture = std::move(*ahead);
      return true;
    }
    if (std::optional<QByteArray> bytes = ExtractMember(name)) loaded = Decode(name, *bytes, picture);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral(" ERROR : Unable to load image < ") + name + QStringLiteral(" > .") +
               QString::fromUtf8(error.what()));
  }
  if (!loaded) picture = QImage();
  return loaded;
}

// The result has three meanings: nullopt sends the caller on to the archive member, a picture is
// used as it is, and a null image means a file is there but gave no picture, which the callers
// return without trying the member.
std::optional<QImage> SkinArchives::CustomImage(const QString& name) const {
  if (!customGraphics_.CustomGraphicsOn()) return std::nullopt;
  // Names come from the skin's layout file: only files inside the data folder count.
  const QString relative = ZipArchive::NormalPath(name);
  const QString root = QDir::cleanPath(dataDir_);
  // The path is cleaned before the prefix test, and the slash added to root keeps "/data2/a.png"
  // from passing for root "/data". A ".." segment is refused even where it would stay inside, as
  // in "a/../b.png".
  const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
  if (QDir::isAbsolutePath(relative) || relative.split(QLatin1Char('/')).contains(QStringLiteral("..")) ||
      !path.startsWith(root + QLatin1Char('/'))) {
    Log::error(QStringLiteral(" LoadImage : custom graphic outside the data folder refused < ") + name +
               QStringLiteral(" > "));
    return std::nullopt;
  }
  const RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kPicture);
  if (file.status == RegularFile::Status::Missing) return std::nullopt;
  if (!file.read()) {
    Log::error(QStringLiteral(" LoadImage : custom graphic refused. ") +
               RegularFile::RefusalText(path, file));
    // Only a file that is there counts as a custom graphic: a folder or pipe
    // of the name leaves the skin's member in place.
    if (file.status == RegularFile::Status::NotRegular) return std::nullopt;
    return QImage();
  }
  QImage image = DecodeSkinPicture(file.bytes, nullptr, pictureBound_, path);
  // No embedded colour management: the pixels as stored.
  image.setColorSpace(QColorSpace());
  return image;
}

// Reads and decodes the whole file to answer, so a call costs as much as loading it. A file that
// is there but undecodable still counts as true.
bool SkinArchives::HasCustomImage(const QString& name) const { return CustomImage(name).has_value(); }

QImage SkinArchives::LoadImage(const QString& name) {
  // Comes before the pictures decoded ahead, so a custom graphic wins over them too; *custom may
  // be a null image, and that ends the search.
  if (std::optional<QImage> custom = CustomImage(name)) return *custom;
  // The image is decoded into memory of its own, so it outlives the bytes.
  QImage image;
  try {
    ZipArchive* reader = ReaderOf(name);
    std::optional<QImage> ahead =
        reader ? TakeAhead(*reader, reader == &skin_ ? skinPath_ : iconsPath_, name, FormatOf(name))
               : std::nullopt;
    if (ahead) return *ahead;
    if (std::optional<QByteArray> bytes = ExtractMember(name)) {
      // A member that is there but not a picture is a broken skin: say so.
      if (!Decode(name, *bytes, image)) {
        image = QImage();
        Log::error(QStringLiteral(" ERROR : Unable to load image < ") + name +
                   QStringLiteral(" > . The member is not a picture"));
      }
    }
  } catch (const std::exception& error) {
    image = QImage();
    Log::error(QStringLiteral(" ERROR : Unable to load image < ") + name + QStringLiteral(" > .") +
               QString::fromUtf8(error.what()));
  }
  return image;
}

// Goes straight to the icon archive: a file of the same name in the skin is not considered, and
// the member is looked up with FindPath instead of ReaderOf.
QImage SkinArchives::LoadIconImage(const QString& name) {
  if (std::optional<QImage> custom = CustomImage(name)) return *custom;
  try {
    if (std::optional<QImage> ahead = TakeAhead(icons_, iconsPath_, name, nullptr)) return *ahead;
    Log::message(QStringLiteral(" LoadImage : Unzipping image < ") + name + QStringLiteral(" > "));
    icons_.SetPassword(icons_.IsEncrypted(icons_.FindPath(name)) ? SkinPassword() : QByteArray());
    const std::optional<QByteArray> bytes = ExtractFrom(icons_, name);
    if (!bytes) return QImage();
    // The bytes are extracted once, so only the decoding is repeated.
    for (int attempt = 0; attempt < kIconDecodeAttempts; ++attempt) {
      const QImage image = DecodeSkinPicture(*bytes, nullptr, pictureBound_, name);
      if (!image.isNull()) return image;
      Log::error(QStringLiteral("Unable to free image stream < ") + name +
                 QStringLiteral(" > . The member is not a picture"));
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral(" ERROR : Unable to load image < ") + name + QStringLiteral(" > .") +
               QString::fromUtf8(error.what()));
  }
  return QImage();
}
