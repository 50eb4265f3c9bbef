#pragma once
// The progress panel: a small borderless strip that a long operation places
// over its own window, with a title, the file just handled, a running count
// and a Cancel button. Created once by the object factory, which also deletes
// it at exit; while shown it is a child of the window it is centred over, and
// Close gives it back to nobody. That window closes it before it goes, or the
// panel would go with it.

#include <QWidget>
#include <memory>

namespace Ui {
class TRefreshForm;
}

class FormTexts;

class TRefreshForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 46;

  explicit TRefreshForm(QWidget* owner = nullptr);
  ~TRefreshForm() override;

  // The count and the cancel request start afresh; the labels keep their texts.
  void FormShow();
  void SetTitle(const QString& text);
  // The label shows the name, the count goes up by one and is shown; both repaint at once.
  void FileDone(const QString& fileName);
  // Becomes a child of form, shows, and sits centred in its client area.
  void ShowCentered(QWidget* form);
  // Hides and leaves the window it was shown over.
  void Close();
  // The Cancel button.
  void cancelButtonClick();

  int Count() const { return count_; }
  bool Cancelled() const { return cancelled_; }

 signals:
  // Cancel was pressed: the operation stops after the item in hand.
  void CancelRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TRefreshForm> ui_;
  std::unique_ptr<FormTexts> captions_;
  QString defaultTitle_;
  // Once an operation named itself, showing again keeps its title.
  bool titleSet_ = false;
  int count_ = 0;
  bool cancelled_ = false;
};
