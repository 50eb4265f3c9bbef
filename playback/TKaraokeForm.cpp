/*
 * Keeps the path of a song's graphics file and sizes the widget in pixels.
 */
#include "playback/TKaraokeForm.h"

#include <QFileInfo>

TKaraokeForm::TKaraokeForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("KaraokeForm")); }

TKaraokeForm::~TKaraokeForm() = default;

bool TKaraokeForm::OpenCdgFile(const QString& fileName) {
  cdgFile_ = fileName;
  // A folder or missing path gives false, yet the name stays stored.
  return QFileInfo(fileName).isFile();
}

void TKaraokeForm::InitCdgScreen(int width, int height) { resize(width, height); }
