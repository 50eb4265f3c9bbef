/*
 * Registers one object as the QDesktopServices handler for a fixed list of schemes and unregisters
 * it on destruction, so both loops must walk the same list.
 */
#include "tests/support/UrlOpenRecorder.h"

#include <QDesktopServices>
#include <QString>

namespace {

const char* const kRecordedSchemes[] = {"http", "https", "file", "ftp", "mailto"};

}  // namespace

UrlOpenRecorder::UrlOpenRecorder() {
  for (const char* scheme : kRecordedSchemes)
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

UrlOpenRecorder::~UrlOpenRecorder() {
  for (const char* scheme : kRecordedSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlOpenRecorder::Open(const QUrl& url) { urls_.append(url); }
