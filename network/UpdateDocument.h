#pragma once
// The update site's download/version.xml: its root's first child holds
// <version> (the newest program version) and <revisions> (the release notes).

#include <QByteArray>
#include <QString>
#include <optional>

struct UpdateDocument {
  QString version;
  QString revisions;
};

// The document's version and notes; nothing, with failure saying why, when the
// bytes are no XML or lack either element.
std::optional<UpdateDocument> ReadUpdateDocument(const QByteArray& body, QString* failure);
