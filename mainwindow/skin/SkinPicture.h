#pragma once
// Decoding of a skin's pictures. A skin comes from anywhere and a small file
// may declare a picture of any size, so none is decoded larger than the
// screen it is shown on: a larger one is scaled down while it is decoded.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The size picture takes to fit inside bound, keeping its proportions; picture
// itself when it fits already.
QSize FitInside(QSize picture, QSize bound);

// Decodes bytes (format as QImageReader names it, null to guess) no larger
// than bound on either side; name is the member for the log lines of a picture
// scaled down or refused. A null image when the bytes hold no picture or the
// picture is beyond any decode (see ReadCappedImage).
QImage DecodeSkinPicture(const QByteArray& bytes, const char* format, QSize bound, const QString& name);
