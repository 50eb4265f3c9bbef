/*
 * Lays out a program folder and a data folder under one root, so that a player can run on files of
 * the test's own. The constructor writes the shipped configuration, while the data folder is left
 * for the player to create. exportToEnvironment points the player's variables at both folders and
 * keeps their former values in replaced_, from which the destructor restores them. The free
 * functions write and read whole files and supply the contents that tests put in or compare.
 */
#include "tests/app/PlayerFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ProcessValues.h"

PlayerFolders::PlayerFolders() {
  writeText(app(QStringLiteral("configuration/vis.ini")), "vis-shipped");
  writeText(app(QStringLiteral("configuration/Visuals.ini")), "visuals-shipped");
  writeText(app(QStringLiteral("configuration/languages/english.ini")), "[Test]\r\nfile=english-shipped\r\n");
}

QString PlayerFolders::appDir() const { return root_.filePath(QStringLiteral("app")); }
// Two levels that do not exist yet: the player creates them with their parents.
QString PlayerFolders::dataDir() const { return root_.filePath(QStringLiteral("home/data/The Qorvane")); }
QString PlayerFolders::app(const QString& name) const { return QDir(appDir()).filePath(name); }
QString PlayerFolders::data(const QString& name) const { return QDir(dataDir()).filePath(name); }

PlayerFolders::~PlayerFolders() {
  for (const auto& [name, previous] : replaced_) {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (previous.set)
      qputenv(name.constData(), previous.value);
    else
      qunsetenv(name.constData());
  }
}

void PlayerFolders::exportToEnvironment() const {
  const std::pair<QByteArray, QString> variables[] = {{"QORVANE_APP_DIR", appDir()},
                                                      {"QORVANE_DATA_DIR", dataDir()}};
  for (const auto& [name, path] : variables) {
    // Only the first export records the former value; a second one would otherwise store this
    // object's own path as the value to restore.
    if (!replaced_.count(name))
      replaced_[name] = {qgetenv(name.constData()), qEnvironmentVariableIsSet(name.constData())};
    qputenv(name.constData(), path.toUtf8());
  }
}

void writeText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
}

QByteArray readText(const QString& path) {
  QFile file(path);
  // Lets a comparison tell a file that cannot be opened from an empty one.
  if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<absent>");
  return file.readAll();
}

QByteArray configVersionLine() {
  return "Config version=" + QByteArray::number(VersionNumberOf(QStringLiteral(QORVANE_VERSION)));
}

const std::map<QString, QByteArray>& userConfigurationFiles() {
  // The first three share their names with shipped files but differ in content, so a reader can
  // tell which copy is in place.
  static const std::map<QString, QByteArray> files = {
      {"vis.ini", "vis-user"},
      {"Visuals.ini", "visuals-user"},
      {"languages/english.ini", "[Test]\r\nfile=english-user\r\n"},
      {"keyboard.ini", "keys"},
      {"Fonts_The Qorvane.ini", "fonts"},
      {"FontsWindowed_The Qorvane.ini", "fontsw"}};
  return files;
}

QString logText(const PlayerFolders& folders) {
  return QString::fromUtf8(readText(folders.data(QStringLiteral("log.sil"))));
}
