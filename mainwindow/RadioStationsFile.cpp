#include "mainwindow/RadioStationsFile.h"

#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

// Characters that would end the name early when read back become blanks.
QString cleaned(const QString& text, const QString& breaking, const QString& what) {
  QString result = text;
  for (QChar& c : result) {
    if (breaking.contains(c) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  if (result != text)
    Log::message(QStringLiteral("RadioStations: %1 <%2> written as <%3>").arg(what, text, result));
  return result;
}

}  // namespace

QByteArray RadioStationsFile::Text(const QList<Node>& nodes, const QString& dataDir) {
  const QString prefix = dataDir + QLatin1Char('/');
  QString section = QStringLiteral("Unknown");
  QString writtenSection;
  QByteArray text;
  for (const Node& node : nodes) {
    if (node.level == 0) {
      section = cleaned(node.caption, QStringLiteral("]"), QStringLiteral("group"));
      continue;
    }
    if (node.path == QStringLiteral("0") || !node.path.startsWith(prefix)) continue;
    if (text.isEmpty() || section != writtenSection) {
      text += '[' + section.toUtf8() + "]\r\n";
      writtenSection = section;
    }
    text += cleaned(node.caption, QStringLiteral("="), QStringLiteral("station")).toUtf8() + '=' +
            cleaned(node.path, QString(), QStringLiteral("path")).toUtf8() + "\r\n";
  }
  return text;
}

bool RadioStationsFile::Write(const QString& fileName, const QList<Node>& nodes, const QString& dataDir) {
  const QByteArray text = Text(nodes, dataDir);
  QString reason;
  if (!SavedFile::Save(fileName, text, &reason)) {
    Log::error(SavedFile::FailureText(fileName, reason));
    return false;
  }
  return true;
}
