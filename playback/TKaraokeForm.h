#pragma once
// The karaoke window that shows the CD+G graphics of the playing song.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TKaraokeForm : public QWidget {
  Q_OBJECT
 public:
  explicit TKaraokeForm(QWidget* owner = nullptr);
  ~TKaraokeForm() override;

  // The CD+G graphics file of the song about to play; false when it cannot be read. The decoder
  // and its drawing come with the karaoke window's own work; until then the file is only noted.
  bool OpenCdgFile(const QString& fileName);
  // The drawing area in pixels.
  void InitCdgScreen(int width, int height);
  QString CdgFile() const { return cdgFile_; }

 private:
  QString cdgFile_;
};
