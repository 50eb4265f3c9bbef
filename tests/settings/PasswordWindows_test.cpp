/*
 * Runs the same checks against both password windows by instantiating one typed fixture for
 * TPasswordForm and TPasswordNeededForm, with the texts of each window taken from a traits
 * template. Ask() waits until the window is answered, so a test hands its steps to askWhileShown,
 * which queues them on a zero timer, calls Ask() and returns its answer. The steps drive the edit
 * or the touch keyboard with simulated input and store what they see in locals, which are mostly
 * compared after Ask() has returned. The log memory is shared, so the fixture clears it around
 * each test. A plain test at the end covers the note in TPasswordForm.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "controls/TTouchKeyboard.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/TPasswordForm.h"
#include "settings/TPasswordNeededForm.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Declared without a body, so a window added to the typed list without its own specialization
// fails to compile.
template <class Window>
struct PasswordWindowTraits;

template <>
struct PasswordWindowTraits<TPasswordForm> {
  // Serves both as the prefix of the log lines that closeQueries() counts and as the settings
  // section that holds Left and Top.
  static constexpr const char* kName = "PasswordForm";
  // The English caption is also the key in the language file that the translation test writes; the
  // German one is its value.
  static constexpr const char* kCaption = "Enter new password";
  static constexpr const char* kGermanCaption = "Neues Passwort eingeben";
};

template <>
struct PasswordWindowTraits<TPasswordNeededForm> {
  static constexpr const char* kName = "PasswordNeededForm";
  static constexpr const char* kCaption = "Password required!";
  static constexpr const char* kGermanCaption = "Passwort erforderlich!";
};

bool isPasswordAnswerKey(const QEvent* event) {
  // The type is tested before the cast, which is valid only for key events. ShortcutOverride
  // events carry a key too but are not counted.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
  // needed.
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// Counts the Enter and Esc key events that reach the window itself.
class PasswordKeyTally : public QObject {
 public:
  // The filter sits on the window alone. A key sent to the edit shows up here only when the edit
  // leaves it unaccepted and Qt passes it on to the parent.
  explicit PasswordKeyTally(QWidget* window) { window->installEventFilter(this); }
  int keys = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (isPasswordAnswerKey(event)) ++keys;
    // Returning false lets the event go on, so counting does not change how the window behaves.
    return false;
  }
};

template <class Window>
class PasswordWindowTest : public ::testing::Test {
 protected:
  using Traits = PasswordWindowTraits<Window>;

  // The fixture members, the window included, are built before SetUp() runs, so whatever was
  // logged while building them is dropped too.
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  // The template keyword is needed because window has a dependent type; without it the < would be
  // parsed as less-than.
  QLineEdit* edit() { return window.template findChild<QLineEdit*>(QStringLiteral("passwordEdit")); }
  TTouchKeyboard* keyboard() { return window.template findChild<TTouchKeyboard*>(); }

  // A tap on the key of that caption, its key events delivered.
  void tap(const QString& caption) {
    const QRect rect = keyboard()->KeyRect(caption);
    // A fatal assertion leaves only tap(), so the remaining steps of the caller still run after a
    // missing key.
    ASSERT_FALSE(rect.isEmpty()) << caption.toStdString();
    QTest::mouseClick(keyboard(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }

  // Asks, running steps once the window is up. A window the steps leave open
  // is failed and rejected, so a fault never hangs the run.
  template <class Steps>
  std::optional<QString> askWhileShown(Steps steps) {
    // Queued before Ask() starts, this fires from the event loop in which Ask() waits. The window
    // is the context object, so the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &window, [this, steps] {
      if (!window.isVisible()) {
        ADD_FAILURE() << "the window was not shown";
        return;
      }
      steps();
      if (window.isVisible()) {
        ADD_FAILURE() << "the window is still open";
        window.reject();
      }
    });
    return window.Ask();
  }

  int closeQueries() const {
    // For TPasswordForm this looks for "PasswordForm: FormCloseQuery". It counts since the log was
    // last cleared, so a test with several rounds must clear the log before each.
    return Log::memory().toText().count(QString::fromLatin1(Traits::kName) +
                                        QStringLiteral(": FormCloseQuery"));
  }

  // Members are built in this order and destroyed in reverse: the window is made once the process
  // values and settings are in place, and is gone before they are.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  Window window;
};

using PasswordWindowTypes = ::testing::Types<TPasswordForm, TPasswordNeededForm>;
// In a TYPED_TEST the fixture is a dependent base class, so its members are reached through this->
// and its aliases through TestFixture::.
TYPED_TEST_SUITE(PasswordWindowTest, PasswordWindowTypes);

TYPED_TEST(PasswordWindowTest, OnlyOkAndEnterAnswerWithTheTypedText) {
  const struct {
    const char* way;
    // Both window types bind to PasswordWindow&, so one table serves either. Lambdas without
    // captures convert to this plain function pointer.
    void (*close)(PasswordWindow& window, QLineEdit& edit);
    bool accepts;
  } ways[] = {
      {"Return", [](PasswordWindow&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Return); }, true},
      {"keypad Enter", [](PasswordWindow&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Enter); }, true},
      {"OK button",
       [](PasswordWindow& window, QLineEdit&) {
         window.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
       },
       true},
      {"Esc", [](PasswordWindow&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Escape); }, false},
      {"close button", [](PasswordWindow& window, QLineEdit&) { window.close(); }, false},
      {"reject from outside", [](PasswordWindow& window, QLineEdit&) { window.reject(); }, false},
  };
  // One tally spans all rounds, so the zero expected at the end covers the accepting and the
  // refusing keys together.
  PasswordKeyTally tally(&this->window);
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // Cleared in each round so that the single close query and the search for the password concern
    // this way of closing only.
    Log::memory().clear();
    const std::optional<QString> answer = this->askWhileShown([this, &w] {
      // The same window object is reused, so leftover text would show: with the first round's text
      // kept, the second answer could read "s3crets3cret".
      QTest::keyClicks(this->edit(), QStringLiteral("s3cret"));
      w.close(this->window, *this->edit());
    });
    // std::nullopt means that the question was refused. An accepted empty text would be a
    // different value and would fail here.
    EXPECT_EQ(answer, w.accepts ? std::optional<QString>(QStringLiteral("s3cret")) : std::nullopt);
    EXPECT_EQ(this->window.IsAccepted(), w.accepts);
    EXPECT_FALSE(this->window.isVisible());
    EXPECT_EQ(this->closeQueries(), 1);
    EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("s3cret"))) << "the password is never logged";
  }
  EXPECT_EQ(tally.keys, 0) << "Enter and Esc stop at the edit";
}

TYPED_TEST(PasswordWindowTest, TheKeyPressActsAndTheReleaseIsSwallowed) {
  const struct {
    Qt::Key key;
    bool accepts;
  } keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
  PasswordKeyTally tally(&this->window);
  // Stands for any shortcut of the player on these keys.
  int shortcutsFired = 0;
  for (const auto& k : keys) {
    auto* shortcut = new QShortcut(QKeySequence(k.key), &this->window);
    // With the application as context the shortcuts are eligible whichever of its windows is
    // active, so a key that the edit does not claim for itself would raise the count.
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&shortcutsFired] { ++shortcutsFired; });
  }
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
    const std::optional<QString> answer = this->askWhileShown([this, &k] {
      QTest::keyClicks(this->edit(), QStringLiteral("pw"));
      // A release without its press arrives when a key pressed in another window is let go after
      // this one has opened.
      QTest::keyRelease(this->edit(), k.key);
      EXPECT_TRUE(this->window.isVisible()) << "a release alone closes nothing";
      EXPECT_FALSE(this->window.IsAccepted());
      // No release follows. A window that waited for one would still be open after the steps, and
      // askWhileShown would fail it.
      QTest::keyPress(this->edit(), k.key);
    });
    EXPECT_EQ(answer.has_value(), k.accepts);
    EXPECT_EQ(this->window.IsAccepted(), k.accepts);
  }
  EXPECT_EQ(tally.keys, 0);
  EXPECT_EQ(shortcutsFired, 0);
}

TYPED_TEST(PasswordWindowTest, IsABlackFixedToolWindowThatMasksTheText) {
  QImage picture;
  QString shownText;
  this->askWhileShown([this, &picture, &shownText] {
    QTest::keyClicks(this->edit(), QStringLiteral("abc"));
    // displayText() gives the characters as drawn, mask included, while text() would give the
    // plain password.
    shownText = this->edit()->displayText();
    // grab() renders the widget with its children but without the frame of the window system, so
    // the size compared below is that of the client area.
    picture = this->window.grab().toImage();
    QTest::keyClick(this->edit(), Qt::Key_Escape);
  });
  EXPECT_EQ(picture.size(), QSize(800, 300));
  // The bottom corner lies in the area kept for the keyboard.
  EXPECT_EQ(picture.pixelColor(790, 290), QColor(Qt::black));
  // One mask character for each typed one: the length stays 3 while the letters are gone.
  EXPECT_EQ(shownText.size(), 3);
  EXPECT_FALSE(shownText.contains(QStringLiteral("abc")));
  // Equal minimum and maximum sizes are what makes a Qt window impossible to resize.
  EXPECT_EQ(this->window.minimumSize(), this->window.maximumSize());
  EXPECT_TRUE(this->window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // windowType() strips the hints and leaves the type, compared whole because Qt's window types
  // share bits.
  EXPECT_EQ(this->window.windowType(), Qt::Tool);
}

TYPED_TEST(PasswordWindowTest, EachShowingIsTranslatedAndStartsEmptyAndUnanswered) {
  const QString german = this->settings.data.file(QStringLiteral("Deutsch.ini"));
  // For TPasswordForm the entry reads "Enter new password=Neues Passwort eingeben".
  writeFileBytes(german, QStringLiteral("[Other]\r\n%1=%2\r\n")
                             .arg(QString::fromLatin1(TestFixture::Traits::kCaption),
                                  QString::fromLatin1(TestFixture::Traits::kGermanCaption))
                             .toUtf8());
  // The window already exists at this point, so its caption cannot have been translated while it
  // was being built.
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch")}, 0);
  translator.Open(german);

  // Fatal on failure: without a first accepted answer, the empty edit and the cleared flag of the
  // second showing would prove nothing.
  ASSERT_EQ(this->askWhileShown([this] {
    QTest::keyClicks(this->edit(), QStringLiteral("first"));
    QTest::keyClick(this->edit(), Qt::Key_Return);
  }),
            std::optional<QString>(QStringLiteral("first")));
  QString caption, text;
  // Starts as true, so the check at the end passes only if the steps ran and read false.
  bool acceptedOnShowing = true;
  this->askWhileShown([this, &caption, &text, &acceptedOnShowing] {
    caption = this->window.windowTitle();
    text = this->edit()->text();
    acceptedOnShowing = this->window.IsAccepted();
    QTest::keyClick(this->edit(), Qt::Key_Escape);
  });
  EXPECT_EQ(caption, QString::fromLatin1(TestFixture::Traits::kGermanCaption));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(acceptedOnShowing);
}

TYPED_TEST(PasswordWindowTest, StartsCentredOnTheScreenAndComesBackWhereItWasLeft) {
  QPoint firstAt, secondAt;
  this->askWhileShown([this, &firstAt] {
    firstAt = this->window.pos();
    this->window.move(123, 87);
    this->window.close();
  });
  const QSize screen = this->window.screen()->size();
  // The full screen size counts, not the available area. On a 1920 by 1080 screen the window
  // starts at (560, 390).
  EXPECT_EQ(firstAt, QPoint((screen.width() - 800) / 2, (screen.height() - 300) / 2));
  const QString section = QString::fromLatin1(TestFixture::Traits::kName);
  // The default of -1 tells a missing entry from a stored position.
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Left"), -1), 123);
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Top"), -1), 87);

  this->askWhileShown([this, &secondAt] {
    secondAt = this->window.pos();
    QTest::keyClick(this->edit(), Qt::Key_Escape);
  });
  // Back where it was left, as far as the screen lets it lie wholly inside; the stored place
  // stays as long as the window is not moved.
  const QRect area = this->window.screen()->availableGeometry();
  // QRect::right() is the last pixel inside, hence the + 1. With an area 1920 wide from 0 the
  // limit is 1120 and 123 stays; with one 800 wide the limit is 0 and the window moves to 0. The
  // top is expected unchanged, which takes an area reaching down to 387.
  EXPECT_EQ(secondAt, QPoint(std::min(123, area.right() + 1 - this->window.width()), 87));
  // If showing the window stored its shifted position, the 0 of the narrow screen would have
  // replaced 123 here.
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Left"), -1), 123);
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Top"), -1), 87);
}

TYPED_TEST(PasswordWindowTest, WhileThePlayerClosesNothingIsAskedAndNoEarlierAnswerRemains) {
  // Leaves an accepted answer behind on purpose, so that the refusal below has something to clear.
  ASSERT_TRUE(this->askWhileShown([this] {
    QTest::keyClicks(this->edit(), QStringLiteral("earlier"));
    QTest::keyClick(this->edit(), Qt::Key_Return);
  }));
  ApplicationClosing = true;
  bool shown = false;
  // Should Ask() show the window after all, this records it and ends the wait. If Ask() returns
  // without running an event loop, the timer does not fire and shown stays false.
  QTimer::singleShot(0, &this->window, [this, &shown] {
    shown = this->window.isVisible();
    this->window.reject();
  });
  // Drops the close query logged by the first, accepted round, which would otherwise be counted
  // below.
  Log::memory().clear();
  EXPECT_FALSE(this->window.Ask().has_value());
  EXPECT_FALSE(shown);
  EXPECT_FALSE(this->window.IsAccepted());
  // Password() can be read apart from the returned optional, so it must not keep "earlier" either.
  EXPECT_TRUE(this->window.Password().isEmpty());
  EXPECT_EQ(this->closeQueries(), 0);
}

TYPED_TEST(PasswordWindowTest, TheKeyboardBelowTheEditTypesIntoItAndEnterAnswers) {
  QRect keyboardAt, editAt;
  bool editKeptTheFocus = false;
  QString typed;
  const std::optional<QString> answer = this->askWhileShown([&, this] {
    keyboardAt = this->keyboard()->geometry();
    editAt = this->edit()->geometry();
    // The text grows to "pw", then "pwX" with Shift, "pwX7", back to "pwX", then "pwX " and at
    // last "pwX €", as Alt Gr with e gives the euro sign.
    for (const char* caption : {"p", "w", "Shift", "x", "7", "Back", "Space", "Alt Gr", "e"})
      this->tap(QString::fromUtf8(caption));
    // Read before the Enter tap, which closes the window.
    typed = this->edit()->text();
    editKeptTheFocus = this->edit()->hasFocus();
    this->tap(QStringLiteral("Enter"));
  });
  EXPECT_GT(keyboardAt.top(), editAt.bottom());
  EXPECT_TRUE(QRect(0, 0, 800, 300).contains(keyboardAt));
  EXPECT_EQ(keyboardAt.width(), 800) << "it fills the window below the band";
  // QRect::bottom() is top plus height minus 1, so 299 is the last line of a window 300 high.
  EXPECT_EQ(keyboardAt.bottom(), 299);
  EXPECT_EQ(typed, QStringLiteral("pwX €"));
  EXPECT_TRUE(editKeptTheFocus);
  EXPECT_EQ(answer, std::optional<QString>(QStringLiteral("pwX €")));
  // This policy is what keeps a tap on the keyboard from taking the focus away from the edit.
  EXPECT_EQ(this->keyboard()->focusPolicy(), Qt::NoFocus);
}

TYPED_TEST(PasswordWindowTest, ALongPressOnALetterOffersItsAccentsAndTheChosenOneIsTyped) {
  EXPECT_EQ(this->keyboard()->LongPressDelay(), 500);
  // The clock of the long press is not what is tested here.
  this->keyboard()->SetLongPressDelay(1);
  QStringList offered, offeredShifted, offeredAfter;
  QString typed;
  this->askWhileShown([&, this] {
    TTouchKeyboard* keyboard = this->keyboard();
    const QPoint e = keyboard->KeyRect(QStringLiteral("e")).center();
    QTest::mousePress(keyboard, Qt::LeftButton, {}, e);
    // qWaitFor runs the event loop while it polls, so the long-press timer can fire with the
    // button still held down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !keyboard->OfferedAccents().isEmpty(); }, 2000));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, e);
    QCoreApplication::processEvents();
    offered = keyboard->OfferedAccents();
    const QRect accent = keyboard->KeyRect(QStringLiteral("è"));
    // Widget coordinates grow downwards, so standing above means a smaller value.
    EXPECT_LT(accent.bottom(), keyboard->KeyRect(QStringLiteral("e")).top())
        << "the accents stand above the key";
    // KeyRect also finds an accent by its caption while it is on offer, so the ordinary tap() can
    // choose it.
    this->tap(QStringLiteral("è"));
    offeredAfter = keyboard->OfferedAccents();
    // A short press types the letter itself.
    this->tap(QStringLiteral("e"));
    // With Shift the accents are capitals; a press beside them puts them away.
    this->tap(QStringLiteral("Shift"));
    const QPoint n = keyboard->KeyRect(QStringLiteral("n")).center();
    QTest::mousePress(keyboard, Qt::LeftButton, {}, n);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !keyboard->OfferedAccents().isEmpty(); }, 2000));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, n);
    offeredShifted = keyboard->OfferedAccents();
    this->tap(QStringLiteral("Space"));
    // The long press gave "è" and the short one "e". The releases after both long presses, and the
    // tap on Space, must have added nothing.
    typed = this->edit()->text();
    QTest::keyClick(this->edit(), Qt::Key_Escape);
  });
  EXPECT_EQ(offered, QStringList({QStringLiteral("é"), QStringLiteral("è"), QStringLiteral("ê"),
                                  QStringLiteral("ë")}));
  EXPECT_TRUE(offeredAfter.isEmpty());
  EXPECT_EQ(offeredShifted, QStringList{QStringLiteral("Ñ")});
  EXPECT_EQ(typed, QStringLiteral("èe")) << "the press that put the accents away typed nothing";
}

TEST(TPasswordForm, TheNoteNamesTheSettingsFileOfTheDataFolderAtShowing) {
  ScopedProcessValues processValues;
  ScopedSettings settings;
  TPasswordForm window;
  // Set after the window was made: the note is written when it shows.
  DATADIR = settings.data.file(QStringLiteral("elsewhere"));
  QString note;
  // The folder was changed after the window was built, so a note composed in the constructor would
  // still name the earlier folder and fail the comparison.
  QTimer::singleShot(0, &window, [&window, &note] {
    note = window.findChild<QLabel*>(QStringLiteral("dataFileLabel"))->text();
    window.reject();
  });
  window.Ask();
  EXPECT_EQ(note, QStringLiteral("find it in the %1/TheQorvane.ini file.").arg(DATADIR));
}

}  // namespace
