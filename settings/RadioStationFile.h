#pragma once
// The file side of adding a radio station: the title offered for a station
// file and its copy into the data folder's "Radiostations/<genre>" folder.

#include <QString>

class RadioStationFile {
 public:
  // [playlist] Title1 of the file, else its file name without the last four characters.
  static QString OfferedTitle(const QString& file);
  // A genre names one folder right below "Radiostations": no separator, no
  // "..", no leading "." and not empty, so nothing is written outside it.
  static bool IsPlainGenre(const QString& genre);

  struct Outcome {
    QString copiedPath;  // empty on failure
    QString message;     // the operator's message on failure
    QString caption;
    bool warning = false;  // a warning box rather than an error box
  };
  // Copies the file into the genre's folder under its own name, replacing a
  // file of that name, creating the folder when needed.
  static Outcome CopyIntoGenre(const QString& file, const QString& genre);
};
