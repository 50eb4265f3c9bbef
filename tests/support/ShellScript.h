#pragma once
// An executable shell script a test writes to stand in for an outside program.

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes "#!/bin/sh" and body to path, makes it executable and returns path.
inline QString WriteShellScript(const QString& path, const QByteArray& body) {
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write("#!/bin/sh\n" + body);
  script.close();
  script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  return path;
}
