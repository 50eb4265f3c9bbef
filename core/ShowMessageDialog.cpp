#include "core/ShowMessageDialog.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"

namespace {

constexpr int kFlagYesNo = 4;
constexpr int kFlagError = 16;
constexpr int kFlagQuestion = 32;
constexpr int kFlagWarning = 48;
constexpr int kFlagInformation = 64;
constexpr int kResultOk = 1;
constexpr int kResultYes = 6;
constexpr int kResultNo = 7;

// Stay-on-top windows lowered for the time one box is open.
class LoweredTopMosts {
 public:
  LoweredTopMosts() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
      lowered_.emplace_back(window);
      window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      window->show();  // changing the flags hides a window
    }
  }
  ~LoweredTopMosts() {
    for (const QPointer<QWidget>& window : lowered_) {
      if (!window) continue;
      window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      window->show();
    }
  }
  LoweredTopMosts(const LoweredTopMosts&) = delete;
  LoweredTopMosts& operator=(const LoweredTopMosts&) = delete;

 private:
  std::vector<QPointer<QWidget>> lowered_;
};

QMessageBox::Icon iconFor(int flags) {
  switch (flags & 0xF0) {
    case kFlagError:
      return QMessageBox::Critical;
    case kFlagQuestion:
      return QMessageBox::Question;
    case kFlagWarning:
      return QMessageBox::Warning;
    case kFlagInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Windows, and so the box, exist only in a widget program's GUI thread.
bool onWidgetThread() {
  QCoreApplication* application = QCoreApplication::instance();
  return qobject_cast<QApplication*>(application) && QThread::currentThread() == application->thread();
}

bool isYesNo(int flags) { return (flags & 0x0F) == kFlagYesNo; }

// The first button, as the system box makes it the default.
int defaultResult(int flags) { return isYesNo(flags) ? kResultYes : kResultOk; }

void sayOnStandardError(const QString& text, const QString& caption) {
  std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
  std::fflush(stderr);
}

int showBox(const QString& text, const QString& caption, int flags) {
  const bool yesNo = isYesNo(flags);
  QMessageBox box(iconFor(flags), caption, text,
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  box.setObjectName(QStringLiteral("MessageDialog"));
  box.setWindowModality(Qt::ApplicationModal);
  // Above the full-screen player even while its own stay-on-top windows are
  // lowered. After the modality: setting that resets the window flags.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return kResultOk;
    case QMessageBox::Yes:
      return kResultYes;
    case QMessageBox::No:
      return kResultNo;
    default:
      // Closed without a button: the box's own answer for that.
      return yesNo ? kResultNo : kResultOk;
  }
}

}  // namespace

int ShowMessageDialog(const QString& text, const QString& caption, int flags) {
  Log::message(QStringLiteral("ShowMessageDialog: Message=<%1>, title=<%2>").arg(text, caption));
  int result = 0;
  if (ApplicationClosing) {
    // Nobody answers while the player closes (a kiosk stopped by a signal):
    // the box takes its default answer at once and goes to standard error.
    Log::message(QStringLiteral("ShowMessageDialog: Showing dialog"));
    sayOnStandardError(text, caption);
    result = onWidgetThread() ? defaultResult(flags) : 0;
    Log::message(QStringLiteral("ShowMessageDialog: dialog closed"));
  } else if (onWidgetThread()) {
    LoweredTopMosts lowered;
    Log::message(QStringLiteral("ShowMessageDialog: Showing dialog"));
    // Whoever watches a kiosk's output learns what the screen waits for.
    sayOnStandardError(text, caption);
    result = showBox(text, caption, flags);
    Log::message(QStringLiteral("ShowMessageDialog: dialog closed"));
  } else {
    // No box here (a worker thread such as a crash report's, or no windows
    // at all), and no window of the GUI thread may be touched: the message
    // still reaches someone.
    Log::message(QStringLiteral("ShowMessageDialog: Showing dialog"));
    sayOnStandardError(text, caption);
    Log::message(QStringLiteral("ShowMessageDialog: dialog closed"));
  }
  Log::message(QStringLiteral("ShowMessageDialog: res=<%1>").arg(result));
  return result;
}

bool ConfirmedByUser(const QString& question) {
  const bool yes = ShowMessageDialog(question, QString(), kMessageYesNoQuestion) == kMessageAnswerYes;
  return yes && !ApplicationClosing;
}

bool MayAskNow(const QString& question) {
  if (ApplicationClosing) {
    Log::message(QStringLiteral("ShowMessageDialog: Not asking <%1> - closing").arg(question));
    return false;
  }
  std::fprintf(stderr, "%s\n", qPrintable(question));
  std::fflush(stderr);
  return true;
}

void AnswerOpenDialogs() {
  if (!onWidgetThread()) return;
  // A menu's loop is as modal as a box's; closing it is its cancel.
  for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget()) {
    // One that stays open (it refused, or it is shown again) is left to the next try.
    if (!popup->close() || popup == QApplication::activePopupWidget()) break;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      Log::message(QStringLiteral("ShowMessageDialog: Answering <%1> with its default").arg(box->text()));
      if (QPushButton* button = box->defaultButton()) {
        button->click();
      } else {
        box->reject();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal()) {
      Log::message(QStringLiteral("ShowMessageDialog: Closing dialog <%1>").arg(dialog->objectName()));
      dialog->reject();
    }
  }
}
