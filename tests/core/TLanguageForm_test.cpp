/*
 * Shows the language-name dialog and answers it from a queued callback, because AskLanguageName
 * does not return until the dialog is closed. The callback is queued first, runs once the dialog's
 * event loop turns, and clicks a button found by object name. The tests then check the returned
 * name, the stored position and the logged closing.
 */
#include "core/TLanguageForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Presses the button while the dialog waits, after typing (when given).
void answerWhenShown(TLanguageForm& form, const char* button, const char* typed) {
  // A zero timer fires when events are next processed, which is inside AskLanguageName, so this
  // must be called before it.
  QTimer::singleShot(0, &form, [&form, button, typed] {
    ASSERT_TRUE(form.isVisible());
    if (typed) form.findChild<QLineEdit*>(QStringLiteral("languageEdit"))->setText(QString::fromUtf8(typed));
    // QAbstractButton is the common base of push and tool buttons, so one lookup serves both
    // kinds.
    QAbstractButton* pressed = form.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(pressed, nullptr) << button;
    pressed->click();
  });
}

TEST(TLanguageForm, OkKeepsTheTypedNameCancelAndCloseEmptyIt) {
  ScopedSettings settings;
  TLanguageForm form;
  // The rows share one form and depend on their order: the second reads the name the first left.
  const struct {
    const char* button;
    const char* typed;  // null: the edit as the last showing left it
    const char* answer;
  } cases[] = {
      {"AdvSmoothButton1", "Esperanto", "Esperanto"},
      {"AdvSmoothButton1", nullptr, "Esperanto"},  // an OK leaves the name for the next showing
      {"SpeedButton2", "Klingon", ""},
      {"AdvSmoothButton1", nullptr, ""},  // a cancel emptied it
      {"CloseButton", "Latina", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    answerWhenShown(form, c.button, c.typed);
    EXPECT_EQ(form.AskLanguageName(), QString::fromLatin1(c.answer));
    EXPECT_FALSE(form.isVisible());
  }
}

TEST(TLanguageForm, KeepsItsPositionBetweenShowings) {
  ScopedSettings settings;
  {
    TLanguageForm form;
    QTimer::singleShot(0, &form, [&form] {
      form.move(123, 87);
      form.findChild<QPushButton*>(QStringLiteral("AdvSmoothButton1"))->click();
    });
    form.AskLanguageName();
  }
  // The default of -1 would show a key that was not stored.
  EXPECT_EQ(settings.store().Document().readInteger("LanguageForm", "Left", -1), 123);
  EXPECT_EQ(settings.store().Document().readInteger("LanguageForm", "Top", -1), 87);
  TLanguageForm again;
  QPoint shownAt;
  QTimer::singleShot(0, &again, [&again, &shownAt] {
    shownAt = again.pos();
    again.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
  });
  again.AskLanguageName();
  EXPECT_EQ(shownAt, QPoint(123, 87));
}

TEST(TLanguageForm, IsASmallBorderlessWindowThatLogsItsClosing) {
  ScopedSettings settings;
  Log::memory().clear();
  TLanguageForm form;
  QImage grab;
  QTimer::singleShot(0, &form, [&form, &grab] {
    // Grabbed before the click, while the window is still shown.
    grab = form.grab().toImage();
    form.findChild<QToolButton*>(QStringLiteral("CloseButton"))->click();
  });
  form.AskLanguageName();
  EXPECT_EQ(grab.size(), QSize(390, 290));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("LanguageForm: FormCloseQuery")));
}

}  // namespace
