#pragma once
// The two archives the window's look comes from: the current skin and the
// icon archive "Icons.zip", searched in that order, and the two picture
// readers over them. Every member and custom graphic is read within the
// picture file cap and decoded no larger than the screen.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CappedImage.h"
#include "mainwindow/skin/CustomGraphicsSwitch.h"
#include "platform/zip/ZipArchive.h"

class SkinArchives {
 public:
  // dataDir: where custom graphics live; customGraphics (outlives this): whether they are used.
  SkinArchives(QString dataDir, const CustomGraphicsSwitch& customGraphics);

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

  // Whether the image reader would take name from the data folder.
  bool HasCustomImage(const QString& name) const;

  // The bytes of member name from the archive that holds its file name, or
  // nullopt (logged).
  std::optional<QByteArray> ExtractMember(const QString& name);

 private:
  // A custom graphic under the data folder, or nullopt when none is used.
  std::optional<QImage> CustomImage(const QString& name) const;
  bool Decode(const QString& name, const QByteArray& bytes, QImage& picture) const;
  // The member's bytes within the picture file cap, logged as the readers log.
  std::optional<QByteArray> ExtractFrom(ZipArchive& reader, const QString& name);

  QString dataDir_;
  const CustomGraphicsSwitch& customGraphics_;
  ZipArchive skin_;
  ZipArchive icons_;
  QStringList skinFiles_;
  QString skinPath_;
  QStringList iconFiles_;
  // Until the window says, the largest picture any reader of ours decodes.
  QSize pictureBound_{kMaxCoverSide, kMaxCoverSide};
};
