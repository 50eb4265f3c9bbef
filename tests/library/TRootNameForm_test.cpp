/*
 * Runs the root name dialog three times on one form, checking that OK returns the text in the
 * edit, Cancel returns an empty string, and the form's position is stored.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/TPropertyStorage.h"
#include "library/TRootNameForm.h"
#include "tests/support/TestEnvironment.h"

TEST(TRootNameForm, AnswersTheEditedNameOrNothingAndKeepsItsPosition) {
  ScopedSettings settings;
  TRootNameForm form;
  struct Case {
    const char* button;  // the button the operator presses
    const char* typed;
    const char* answer;
  } cases[] = {{"okButton", "Rock", "Rock"}, {"cancelButton", "Pop", ""}, {"okButton", nullptr, "Music"}};
  for (const Case& c : cases) {
    // AskName blocks until a button is pressed, so the presses are queued first and run inside its
    // event loop.
    QTimer::singleShot(0, &form, [&] {
      EXPECT_EQ(form.findChild<QLabel*>("rootLabel")->text(), "/m/Music");
      if (c.typed) form.findChild<QLineEdit*>("rootNameEdit")->setText(c.typed);
      form.findChild<QPushButton*>(c.button)->click();
    });
    EXPECT_EQ(form.AskName("/m/Music", "Music"), c.answer) << c.button;
  }
  EXPECT_TRUE(settings.store().Document().hasKey("RootNameForm", "Top"));
}
