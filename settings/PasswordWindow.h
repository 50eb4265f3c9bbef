#pragma once
// What the two access-password windows share: a band with the password edit
// and "OK" above the touch keyboard, shown modally and
// centred on the screen until the operator moves it.
// Enter and Esc in the edit are answered by the window itself (OK, cancel) and
// go no further, so the dialog's own default button and reject never see them.

#include <QDialog>
#include <QString>
#include <optional>

class QAbstractButton;
class QLineEdit;

class PasswordWindow : public QDialog {
  Q_OBJECT
 public:
  // Shows the window modally; the typed text when it was closed with OK,
  // nothing when it was closed any other way (or could not be asked: MayAskNow false while the player
  // closes).
  std::optional<QString> Ask();
  bool IsAccepted() const;
  QString Password() const;  // the text of passwordEdit

 public slots:
  void OKButtonClick();

 protected:
  // caption: the English caption, translated at each showing.
  PasswordWindow(QWidget* owner, const QString& caption);
  // The window's controls, once its form is set up.
  // closeButton: the window's own way out, the same as Esc, for a desktop that draws no frame.
  void AttachControls(QLineEdit* passwordEdit, QAbstractButton* okButton, QAbstractButton* closeButton);

  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString TranslatedCaption() const;
  void PlaceOnScreen();

  QString caption_;
  QLineEdit* passwordEdit_ = nullptr;
  bool accepted_ = false;
};
