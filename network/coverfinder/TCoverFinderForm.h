#pragma once
// The cover finder ("The Cover Finder"): searches the cover-art site for an
// album's front covers, shows what it finds as tiles and hands the picked one
// back to its caller (the song editing commands, the ripper). Modal; the
// search runs only when "Find covers" is pressed.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <memory>

#include "network/coverfinder/WebCoverSearchTarget.h"

namespace Ui {
class TCoverFinderForm;
}

class FormTexts;
class TWindowMagnet;
class WebCoverSearch;

class TCoverFinderForm : public QDialog, public WebCoverSearchTarget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 750;
  static constexpr int kTileSide = 290;

  explicit TCoverFinderForm(QWidget* owner = nullptr);
  ~TCoverFinderForm() override;

  // Fills the artist and keywords and shows the finder modally.
  void FindCover(const QString& artist, const QString& keywords);
  // After FindCover: a copy of the selected tile's picture at its own size; null without a selection.
  QImage GetSelectedCover() const;

  void findButtonClick();
  void selectButtonClick();
  void CloseButtonClick();
  void Timer1Timer();
  WebCoverSearch& Search() { return *search_; }

  // WebCoverSearchTarget
  void ClearCoverTiles() override;
  void AddCoverTile(const QImage& picture, const QString& caption) override;
  void ShowWaitCursor(bool waiting) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<Ui::TCoverFinderForm> ui_;
  std::unique_ptr<FormTexts> captions_;
  std::unique_ptr<WebCoverSearch> search_;
  TWindowMagnet* magnet_ = nullptr;
  QTimer timer1_;
  bool waitCursorShown_ = false;
};
