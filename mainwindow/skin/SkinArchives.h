#pragma once
// The two archives the window's look comes from: the current skin and the
// icon archive "Icons.zip", searched in that order, and the two picture
// readers over them. Every member and custom graphic is read within the
// picture file cap and decoded no larger than the screen.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/CappedImage.h"
#include "mainwindow/skin/CustomGraphicsSwitch.h"
#include "mainwindow/skin/SkinPicturesAhead.h"
#include "platform/zip/ZipArchive.h"

class SkinArchives {
 public:
  // dataDir: where custom graphics live; customGraphics (outlives this): whether they are used.
  SkinArchives(QString dataDir, const CustomGraphicsSwitch& customGraphics);
  ~SkinArchives();

  // Opens the skin archive and refills the skin's file names; on failure the
  // list is empty and error says why.
  bool OpenSkin(const QString& path, QString* error = nullptr);
  bool OpenIcons(const QString& path, QString* error = nullptr);
  // No picture read after this is decoded larger than bound on either side.
  void SetPictureBound(QSize bound) { pictureBound_ = bound; }
  QSize PictureBound() const { return pictureBound_; }
  ZipArchive& Skin() { return skin_; }
  // The skin archive actually opened (after any fall-back); empty when none is.
  const QString& SkinPath() const { return skinPath_; }
  const QStringList& SkinFiles() const { return skinFiles_; }
  const QStringList& IconFiles() const { return iconFiles_; }

  // The picture reader: decodes member name into picture by the name's
  // extension; true when a picture was decoded, else picture is cleared.
  bool LoadImage(const QString& name, QImage& picture);
  // The image reader of the custom controls: a custom graphic from the data
  // folder when that option is on and the file exists, else the member; a
  // null image when neither gives one.
  QImage LoadImage(const QString& name);

  // The icon reader: member name of the icon archive as a picture (a custom
  // graphic first, as the image reader), or null. A member that does not
  // decode is tried kIconDecodeAttempts times, each failure logged.
  QImage LoadIconImage(const QString& name);
  static constexpr int kIconDecodeAttempts = 3;

  // The picture readers will soon ask for these members, in this order: they
  // are decoded ahead on a helper thread, each as its reader would decode it
  // now (archive, format, bound). Replaces the pictures asked for before.
  void DecodeAhead(const QStringList& names);
  // The same within bound instead of the readers' bound now: a reader takes
  // them only if its bound is then the same.
  void DecodeAhead(const QStringList& names, QSize bound);
  void DecodeIconsAhead(const QStringList& names);
  // The pictures the helper decoded for the last call above, and those of
  // them the readers took, for the tests.
  int DecodedAhead() const { return ahead_ ? ahead_->DecodedByHelper() : 0; }
  int TakenAhead() const { return takenAhead_; }
  // Every picture the readers took from a helper since the archives were made, for the tests.
  int TakenAheadInAll() const { return takenAheadInAll_; }

  // Whether the image reader would take name from the data folder.
  bool HasCustomImage(const QString& name) const;

  // The bytes of member name from the archive that holds its file name, or
  // nullopt (logged).
  std::optional<QByteArray> ExtractMember(const QString& name);

 private:
  // A custom graphic under the data folder, or nullopt when none is used.
  std::optional<QImage> CustomImage(const QString& name) const;
  bool Decode(const QString& name, const QByteArray& bytes, QImage& picture) const;
  // The format the picture reader decodes name in, null for none.
  static const char* FormatOf(const QString& name);
  // The reader of the archive member name is taken from, or null.
  ZipArchive* ReaderOf(const QString& name);
  // The picture decoded ahead for name from reader's archive, with the two
  // log lines of its extraction, or nullopt: then it is to be read here.
  std::optional<QImage> TakeAhead(ZipArchive& reader, const QString& archive, const QString& name,
                                  const char* format);
  // The member's bytes within the picture file cap, logged as the readers log.
  std::optional<QByteArray> ExtractFrom(ZipArchive& reader, const QString& name);

  QString dataDir_;
  const CustomGraphicsSwitch& customGraphics_;
  ZipArchive skin_;
  ZipArchive icons_;
  QStringList skinFiles_;
  QString skinPath_;
  QStringList iconFiles_;
  QString iconsPath_;
  // Until the window says, the largest picture any reader of ours decodes.
  QSize pictureBound_{kMaxCoverSide, kMaxCoverSide};
  std::unique_ptr<SkinPicturesAhead> ahead_;
  int takenAhead_ = 0;
  int takenAheadInAll_ = 0;
};
