/*
 * Runs one modal password question from showing to answer. Ask opens the dialog, showEvent resets
 * the edit and the accepted flag for the new round, and done closes it. What Ask returns depends
 * on accepted_, not on the dialog's result code. A derived window must call AttachControls before
 * Ask, since Ask, showEvent and Password all use the edit set there.
 */
#include "settings/PasswordWindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"

namespace {

constexpr int kPasswordWindowWidth = 800;
constexpr int kPasswordWindowHeight = 300;

// The cast holds only for key events, so the filter calls this for ShortcutOverride, KeyPress and
// KeyRelease alone.
bool isAnswerKey(const QEvent* event) {
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

PasswordWindow::PasswordWindow(QWidget* owner, const QString& caption)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), caption_(caption) {
  setFixedSize(kPasswordWindowWidth, kPasswordWindowHeight);
}

void PasswordWindow::AttachControls(QLineEdit* passwordEdit, QAbstractButton* okButton,
                                    QAbstractButton* closeButton) {
  passwordEdit_ = passwordEdit;
  passwordEdit_->installEventFilter(this);
  connect(okButton, &QAbstractButton::clicked, this, &PasswordWindow::OKButtonClick);
  connect(closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

std::optional<QString> PasswordWindow::Ask() {
  if (!MayAskNow(objectName() + QStringLiteral(": ") + TranslatedCaption())) {
    // A refused question leaves nothing of an earlier answer behind.
    accepted_ = false;
    passwordEdit_->clear();
    return std::nullopt;
  }
  // Blocks in a nested event loop until done ends it. OK on an empty edit still returns a string,
  // an empty one, which callers can tell from nullopt.
  exec();
  if (!accepted_) return std::nullopt;
  return Password();
}

bool PasswordWindow::IsAccepted() const { return accepted_; }

QString PasswordWindow::Password() const { return passwordEdit_->text(); }

void PasswordWindow::OKButtonClick() {
  // Ask reads this flag once exec has returned; a reject leaves it false.
  accepted_ = true;
  accept();
}

QString PasswordWindow::TranslatedCaption() const { return Translate(caption_); }

void PasswordWindow::PlaceOnScreen() {
  const QSize screenSize = screen() ? screen()->size() : QSize(width(), height());
  if (TPropertyStorage::Instance()) {
    // Its default is the centre of a rectangle of that size at the origin.
    TPropertyStorage::RestoreFormPosition(this, true, screenSize);
  } else {
    // On a 1920 x 1080 screen this gives (560, 390). With no screen, the window's own size stands
    // in and the result is (0, 0).
    move((screenSize.width() - width()) / 2, (screenSize.height() - height()) / 2);
  }
}

void PasswordWindow::showEvent(QShowEvent* event) {
  setWindowTitle(TranslatedCaption());
  // Cleared on showing rather than on closing, because Ask reads the text after the dialog has
  // closed.
  passwordEdit_->clear();
  PlaceOnScreen();
  accepted_ = false;
  passwordEdit_->setFocus();
  QDialog::showEvent(event);
}

void PasswordWindow::done(int result) {
  // Every way of closing passes here: OK, Esc, the close button, a reject from outside.
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  if (TPropertyStorage::Instance()) TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}

bool PasswordWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != passwordEdit_) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so no shortcut of the player takes the key from the edit.
      if (!isAnswerKey(event)) return false;
      // Qt then delivers the key as an ordinary KeyPress, which the next case answers.
      event->accept();
      return true;
    case QEvent::KeyPress:
      if (!isAnswerKey(event)) return false;
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
      } else {
        OKButtonClick();
      }
      return true;
    case QEvent::KeyRelease:
      return isAnswerKey(event);
    default:
      return false;
  }
}
