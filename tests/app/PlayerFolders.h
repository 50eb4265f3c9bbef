#pragma once
// A program folder with generated default configuration files and a data
// folder (not created yet), both inside one temporary folder, for runs of
// the player in this process or as a child process.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

class PlayerFolders {
 public:
  PlayerFolders();
  // Puts back the variables exportToEnvironment changed.
  ~PlayerFolders();
  PlayerFolders(const PlayerFolders&) = delete;
  PlayerFolders& operator=(const PlayerFolders&) = delete;

  QString appDir() const;
  QString dataDir() const;
  QString app(const QString& name) const;
  QString data(const QString& name) const;
  QString root() const { return root_.path(); }

  // Points QORVANE_APP_DIR and QORVANE_DATA_DIR at these folders until this object goes.
  void exportToEnvironment() const;

 private:
  struct Variable {
    QByteArray value;
    bool set = false;
  };
  QTemporaryDir root_;
  mutable std::map<QByteArray, Variable> replaced_;  // by exportToEnvironment: what it found
};

// The byte-order mark the player's settings file starts with.
inline const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

// Writes text into path, making the folders on the way.
void writeText(const QString& path, const QByteArray& text);
// The file's bytes, or "<absent>" when there is no such file.
QByteArray readText(const QString& path);
// The text of the log the player wrote at its exit ("<absent>" when none).
QString logText(const PlayerFolders& folders);
// The "Config version=" line a start writes into TheQorvane.ini for this build.
QByteArray configVersionLine();
// The user's own copies of every configuration file a start may replace or
// delete, as the data folder holds them before a start.
const std::map<QString, QByteArray>& userConfigurationFiles();
