/*
 * Parses the update document and takes the version and release notes from the first child of its
 * root.
 */
#include "network/UpdateDocument.h"

#include <QDomDocument>

std::optional<UpdateDocument> ReadUpdateDocument(const QByteArray& body, QString* failure) {
  QDomDocument document;
  QString parseError;
  int errorLine = 0;
  if (!document.setContent(body, &parseError, &errorLine)) {
    *failure = QStringLiteral("version.xml: %1 at line %2").arg(parseError).arg(errorLine);
    return std::nullopt;
  }
  const QDomNode entry = document.documentElement().firstChild();
  const QDomElement version = entry.firstChildElement(QStringLiteral("version"));
  const QDomElement revisions = entry.firstChildElement(QStringLiteral("revisions"));
  // An empty root ends here too, as lookups on a null node give null elements. With both missing,
  // the message names "version".
  if (version.isNull() || revisions.isNull()) {
    *failure = QStringLiteral("version.xml holds no %1").arg(version.isNull() ? "version" : "revisions");
    return std::nullopt;
  }
  return UpdateDocument{version.text(), revisions.text()};
}
