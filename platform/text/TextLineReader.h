#pragma once
// Reads a line-based text file (play counts, durations, playlists, the saved
// queue) one line at a time. A UTF-16 byte-order mark decodes the whole file
// as UTF-16; otherwise a UTF-8 mark is skipped and each line is decoded on its
// own, strict UTF-8 or else Windows-1252, so a file that mixes the old
// program's lines with ours keeps both. Lines end as TextLines says; empty
// lines are given too, so LineNumber() counts every line of the file.

#include <QByteArray>
#include <QString>

class TextLineReader {
 public:
  // bytes must outlive the reader.
  explicit TextLineReader(const QByteArray& bytes);

  // The next line without its end; false after the last.
  bool Next(QString& line);
  // The number of the line Next gave last, from 1.
  int LineNumber() const { return lineNumber_; }

 private:
  const QByteArray& bytes_;
  QString utf16Text_;  // the whole file, when it is UTF-16
  bool utf16_ = false;
  qsizetype at_ = 0;
  int lineNumber_ = 0;
};
