#pragma once
// Reads an xmcd disc record (a freedb read reply or a local database entry) into the ripper's
// fields: track titles by row, artist and album, genre and year. Lines it cannot place (a title
// numbered beyond the rows or not in decimal) are skipped with a log line.

#include <QMap>
#include <QString>
#include <optional>

struct DiscRecordFields {
  QMap<int, QString> titles;  // row -> title, for the rows the record names
  QString artist;
  QString album;
  std::optional<QString> genre;  // DGENRE as written
  std::optional<QString> year;
};

class DiscRecordParser {
 public:
  DiscRecordParser(int trackRows, bool applyTrackNumbers)
      : trackRows_(trackRows), applyTrackNumbers_(applyTrackNumbers) {}

  DiscRecordFields Parse(const QString& record) const;

 private:
  void titleLine(const QString& line, const QString& value, DiscRecordFields& fields, int& lastRow) const;
  static void discTitleLine(const QString& value, DiscRecordFields& fields);

  int trackRows_;
  bool applyTrackNumbers_;
};
