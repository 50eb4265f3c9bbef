#pragma once
// The dialog that asks for the name of a music root: a borderless window
// that stays on top, showing the folder and proposing a name.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

namespace Ui {
class TRootNameForm;
}

class TRootNameForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRootNameForm(QWidget* owner = nullptr);
  ~TRootNameForm() override;

  // Shows the dialog modally for folder with the proposed name; the answer is
  // the edited name, "" when the operator cancelled.
  QString AskName(const QString& folder, const QString& proposal);
  QString Answer() const;

 public slots:
  void okButtonClick();
  void SpeedButton1Click();  // "Cancel"
  void CloseButtonClick();   // a tap on the background picture

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TRootNameForm> ui_;
};
