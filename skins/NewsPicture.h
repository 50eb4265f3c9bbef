#pragma once
// The news panel's picture, drawn at build time from text: the program's name
// and version, what this version adds (a text file of the repository, one
// line a point) and how to reach the settings, by key and by the icon bar's
// gear. It is as large as the panel shows it, never scaled.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class NewsPicture {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 576;
  // The panel's close button covers this corner; no text goes under it.
  static constexpr QRect kCloseButton{744, 8, 48, 48};
  // A news file longer than this is cut; the picture has room for no more.
  static constexpr qint64 kMaxNewsBytes = 16 * 1024;

  struct Text {
    QString name;         // "The Qorvane"
    QString version;      // "5.2.0.4"
    QStringList news;     // one point a line
    QString settingsKey;  // "Ctrl+S"
    QImage settingsIcon;  // the icon bar's gear; may be null
  };

  // What was drawn and where.
  struct Drawn {
    QImage image;
    QRect versionRect;       // the version line
    QList<QRect> textRects;  // every line of text, the version's included
    int newsShown = 0;       // points that found room
  };

  // The points of a news file: its non-empty lines, a leading "-" or "*"
  // dropped, lines starting with "#" left out. Empty with why when the file
  // cannot be read or is larger than kMaxNewsBytes.
  static QStringList ReadNews(const QString& path, QString* why);
  static Drawn Draw(const Text& text);
};
