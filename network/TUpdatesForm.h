#pragma once
// The window that tells the operator about a newer program version: the
// outcome of the update check, the release notes and a link that opens the
// download page in the desktop's browser.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

namespace Ui {
class TUpdatesForm;
}

class FormTexts;
class TWindowMagnet;

class TUpdatesForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 390;
  static constexpr int kHeight = 290;
  static constexpr int kTimeoutMs = 10000;
  static constexpr qint64 kMaxLinkFileBytes = 4 * 1024;

  explicit TUpdatesForm(QWidget* owner = nullptr);
  ~TUpdatesForm() override;

  // The outcome line ("Updates available!: <5.2.0.5>") and the release notes.
  void SetAvailableText(const QString& text);
  void SetRevisions(const QString& revisions);
  QString AvailableText() const;
  QString Revisions() const;

  // "Download latest version": fetches the site's download/download.url into
  // DATADIR/download.url and opens the address it holds.
  void UpdateLink1Click();
  // Opens text in the desktop's browser when it is an http or https address;
  // anything else (a file, a command line) is logged and nothing opens.
  static bool LaunchURL(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<Ui::TUpdatesForm> ui_;
  std::unique_ptr<FormTexts> captions_;
  TWindowMagnet* magnet_ = nullptr;
};
