// The translation editor over a real translator and language file: what the
// operator types is stored only by the two save buttons, and the online check
// asks a local language server, telling the operator what it found.

#include "core/TTranslationForm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "core/FileSizeCaps.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHttpServer.h"

namespace {

// Two entries carry the << >> flag, Play in Other and Queue in MainForm, while Stop is translated
// already, so the editor gets two rows and not three. VERSION=3 is what the online cases below are
// measured against: 4 and 9 count as newer, 3 as equal.
const QByteArray kEditorFlaggedFile =
    "[VERSION]\r\nVERSION=3\r\n[Other]\r\nPlay=<<Play>>\r\nStop=Halt\r\n[MainForm]\r\nQueue=<<Queue>>\r\n";

// A translator on a flagged language file of the given name, and the editor.
struct EditorFixture {
  // The language is both the file's base name and entry 0 of the language list, the selected one.
  // The file has to be written before Open reads it. Clearing the log comes last, so that the
  // tests find no lines left over from the setup or from an earlier test.
  explicit EditorFixture(const QString& language = QStringLiteral("Deutsch")) {
    path = settings.data.file(language + QStringLiteral(".ini"));
    writeFileBytes(path, kEditorFlaggedFile);
    translator.SetLanguages({language, QStringLiteral("English")}, 0);
    translator.Open(path);
    Log::memory().clear();
  }
  // Loads the file into a document of its own, so the answer is what reached the disk and not what
  // the translator holds in memory. An absent key gives "(missing)", which tells it from an entry
  // with an empty value.
  QString stored(const char* section, const char* key) const {
    IniDocument document;
    document.load(path, FileSizeCaps::kLanguage);
    return document.value(QString::fromLatin1(section), QString::fromLatin1(key)).value_or(QStringLiteral("(missing)"));
  }
  // findChild gives null when no child has this name and type, so the names used here must match
  // the object names set in the form.
  QTableWidget* table() { return editor.findChild<QTableWidget*>(QStringLiteral("translationEditor")); }
  // Asking for QAbstractButton finds push buttons and tool buttons alike.
  QAbstractButton* button(const char* name) { return editor.findChild<QAbstractButton*>(QString::fromLatin1(name)); }

  // Runs the translation check; act runs once the editor shows. A bound keeps a
  // broken editor from holding the test up.
  void check(const std::function<void()>& act) {
    // CheckTranslations returns once the editor has closed, so the operator's actions are queued
    // before the call and run from the event loop of the open editor. ASSERT_TRUE leaves just this
    // lambda: when it fails, act is skipped and the timer below closes the editor.
    QTimer::singleShot(0, &editor, [this, act] {
      ASSERT_TRUE(editor.isVisible());
      act();
    });
    // With the editor as context object, this timer is dropped when the fixture goes, so a test
    // that ends within 20 seconds never sees the click.
    QTimer::singleShot(20000, &editor, [this] { button("cancelButton")->click(); });
    translator.CheckTranslations(editor);
  }

  // The order of the members matters: the temporary settings must exist before the file path is
  // made from them, and as members are destroyed in reverse, the editor and the translator end
  // while the folder is still there.
  ScopedSettings settings;
  QString path;
  Translator translator;
  TTranslationForm editor;
};

// A fixture is made for each button, since a save changes the file. The Play row is typed over and
// the editor closed: the file then holds "Spielen" after a save and "<<Play>>" otherwise, and the
// untouched Queue row keeps its flag either way.
TEST(TTranslationForm, OnlyTheSaveButtonsStoreTheTypedTranslations) {
  const struct {
    const char* button;
    const char* stored;
  } cases[] = {
      {"saveButton", "Spielen"},
      {"helpButton", "Spielen"},  // sends nothing; saves like "Save"
      {"cancelButton", "<<Play>>"},
      {"CloseButton", "<<Play>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    EditorFixture fixture;
    fixture.check([&] {
      QTableWidget* table = fixture.table();
      // The rows follow the order of the file, Other before MainForm, with the key in column 0 and
      // the translation in column 1.
      ASSERT_EQ(table->rowCount(), 2);
      EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Play"));
      EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Queue"));
      EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("English"));
      EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Deutsch"));
      // Setting the item's text stands for typing and changes the table alone; the two cases that
      // close without saving prove that the file is not touched by it.
      table->item(0, 1)->setText(QStringLiteral("Spielen"));
      fixture.button(c.button)->click();
    });
    EXPECT_FALSE(fixture.editor.isVisible());
    EXPECT_EQ(fixture.stored("Other", "Play"), QString::fromUtf8(c.stored));
    EXPECT_EQ(fixture.stored("MainForm", "Queue"), QStringLiteral("<<Queue>>"));
    EXPECT_EQ(fixture.table()->rowCount(), 0) << "emptied after the check";
  }
}

TEST(TTranslationForm, IsABorderlessWindowOfTheDesignSizeWithItsColumns) {
  EditorFixture fixture;
  QImage grab;
  fixture.check([&] {
    // The picture is taken while the editor is open and kept outside the lambda, so its size can
    // be tested after closing. It is measured in device pixels, so 700 by 500 holds at a screen
    // scale of 1. The two columns below take 150 + 503 = 653 of that width.
    grab = fixture.editor.grab().toImage();
    QTableWidget* table = fixture.table();
    EXPECT_EQ(table->rowHeight(0), 20);
    EXPECT_EQ(table->columnWidth(0), 150);
    EXPECT_EQ(table->columnWidth(1), 503);
    fixture.button("cancelButton")->click();
  });
  EXPECT_EQ(grab.size(), QSize(700, 500));
  EXPECT_TRUE(fixture.editor.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// What the operator is told after the online check, and what it leaves behind.
struct OnlineCase {
  const char* name;
  // Serves as file name, list entry and last part of the requested address, which is why one case
  // uses a name with a blank and a hash sign.
  const char* language;
  // The answer of the language server; null: none (404).
  const char* body;
  qsizetype bodyBytes;  // a body of this many bytes instead, when above 0
  const char* told;     // the box's text; null: no box, the editor closes
  // The editor's result code, which tells the translator whether to put the downloaded file in
  // place of the language file.
  int result;
  const char* storedPlay;  // the language file's entry afterwards
};

// A newer file closes the editor without a box, and the translator then takes over the downloaded
// file, so Play becomes the server's text. In the other cases a box appears, the callback cancels
// the editor, and the language file keeps "<<Play>>".
TEST(TTranslationForm, TheOnlineCheckAsksTheLanguageServerAndTellsWhatItFound) {
  const OnlineCase cases[] = {
      {"newer", "Deutsch", "[VERSION]\r\nVERSION=4\r\n[Other]\r\nPlay=Spielen\r\n", 0, nullptr,
       TranslationEditor::kOnlineFileDownloaded, "Spielen"},
      {"equal", "Deutsch", "[VERSION]\r\nVERSION=3\r\n[Other]\r\nPlay=Spielen\r\n", 0,
       "You already have the latest translation for this language!", TranslationEditor::kCancelled, "<<Play>>"},
      {"not found", "Deutsch", nullptr, 0, "No online updates found!", TranslationEditor::kCancelled, "<<Play>>"},
      {"no version", "Deutsch", "[Other]\r\nPlay=Spielen\r\n", 0, "No online updates found!",
       TranslationEditor::kCancelled, "<<Play>>"},
      {"too large", "Deutsch", nullptr, 5 * 1024 * 1024, "No online updates found!", TranslationEditor::kCancelled,
       "<<Play>>"},
      {"escaped name", "My Lang#1", "[VERSION]\r\nVERSION=9\r\n[Other]\r\nPlay=Jouer\r\n", 0, nullptr,
       TranslationEditor::kOnlineFileDownloaded, "Jouer"},
  };
  for (const OnlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture fixture(QString::fromUtf8(c.language));
    TinyHttpServer server;
    // "My Lang#1" becomes "My%20Lang%231". Left as it is, the hash sign would start the fragment
    // of the address, which is not sent to a server.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(c.language)));
    const std::string path = "/download/Languages/" + encoded.toStdString() + ".ini";
    if (c.body || c.bodyBytes > 0) {
      TinyHttpServer::Resource answer;
      answer.contentType = "text/plain";
      // The oversized answer is built here instead of standing in the table: 5 * 1024 * 1024 gives
      // 5242880 bytes of x.
      answer.body = c.body ? QByteArray(c.body) : QByteArray(c.bodyBytes, 'x');
      server.add(path, answer);
    }
    // The address is known once the server runs, so it is stored for each case anew. The fixture
    // must exist by then, as its scoped settings are what receives the value.
    TPropertyStorage::WriteString(QStringLiteral("TranslationForm"), QStringLiteral("LanguageServer"),
                                  server.url(""));
    QString told;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The answerer has to be in place before the check starts and stay until it ends. Text,
    // caption and icon are copied here because the box is sure to exist only during the callback;
    // the click on Cancel is queued, as the box is still open at this point.
    MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) {
      told = box.text();
      caption = box.windowTitle();
      icon = box.icon();
      // Told; the operator closes the editor as it stands.
      QTimer::singleShot(0, &fixture.editor, [&fixture] { fixture.button("cancelButton")->click(); });
    });
    fixture.check([&] { fixture.button("onlineButton")->click(); });

    // Asked under the escaped name (Qt may send a request again on a dropped connection).
    EXPECT_GE(server.requests(path), 1) << path;
    // Without a box, told stays a null string, which equals the QString() expected for a null
    // entry.
    EXPECT_EQ(told, c.told ? QString::fromUtf8(c.told) : QString());
    if (c.told) {
      EXPECT_EQ(caption, QStringLiteral("Online language check!"));
      EXPECT_EQ(icon, QMessageBox::Information);
    }
    EXPECT_EQ(fixture.editor.ResultCode(), c.result);
    EXPECT_EQ(fixture.stored("Other", "Play"), QString::fromUtf8(c.storedPlay));
    const QString log = Log::memory().toText();
    EXPECT_EQ(log.contains(QStringLiteral("Newer translations found!")), c.result == 4) << log.toStdString();
    // The box's text doubles as the mark of a failed download. An answer without a version or
    // above the size limit counts as failed although the server replied, whereas an equal version
    // is a success and logs no such line.
    const bool failed = QString::fromUtf8(c.told ? c.told : "") == QStringLiteral("No online updates found!");
    EXPECT_EQ(log.contains(QStringLiteral("Unable to download online language <") + server.url(path) +
                           QStringLiteral(">. Message <")),
              failed)
        << log.toStdString();
  }
}

// No server address is stored in this fixture's fresh settings, yet the operator gets the same box
// as for a file that was not found, and cancelling ends the editor as usual.
TEST(TTranslationForm, WithoutALanguageServerNoUpdateIsFound) {
  EditorFixture fixture;
  QString told;
  MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) {
    told = box.text();
    QTimer::singleShot(0, &fixture.editor, [&fixture] { fixture.button("cancelButton")->click(); });
  });
  fixture.check([&] { fixture.button("onlineButton")->click(); });
  EXPECT_EQ(told, QStringLiteral("No online updates found!"));
  EXPECT_EQ(fixture.editor.ResultCode(), TranslationEditor::kCancelled);
}

TEST(OnlineLanguageCheck, AServerThatNeverAnswersEndsByTheTimeOutWhileTheLoopRuns) {
  ScopedDataDir data;
  TinyHttpServer server;
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/download/Languages/Deutsch.ini", silent);
  // The check is driven directly, without the editor, and given a limit of 300 ms so that the test
  // stays short.
  OnlineLanguageCheck check(nullptr, 300);
  int ticks = 0;
  QTimer painter;
  QObject::connect(&painter, &QTimer::timeout, [&ticks] { ++ticks; });
  // At 20 ms a tick, about 300 / 20 = 15 ticks fit into the wait. Asking for 5 leaves room for a
  // busy machine and still fails if the check blocks the event loop.
  painter.start(20);
  std::optional<OnlineLanguageCheck::Outcome> outcome;
  // Connected before Start, so that a check that finishes at once is noticed too. The empty
  // optional stands for "not finished yet" and ends the loop below once filled; after 5 seconds
  // the loop gives up and the assertion fails instead of the test hanging.
  QObject::connect(&check, &OnlineLanguageCheck::finished, [&](OnlineLanguageCheck::Outcome o) { outcome = o; });
  QElapsedTimer clock;
  clock.start();
  check.Start(server.url(""), QStringLiteral("Deutsch"), 1);
  while (!outcome && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, OnlineLanguageCheck::Outcome::Failed);
  // Qt's coarse timers may fire up to 5 percent early, 285 ms for a limit of 300, so the lower
  // bound lies a little under the limit.
  EXPECT_GE(clock.elapsed(), 280);
  EXPECT_GE(ticks, 5) << "the event loop kept running during the wait";
  // The translator looks for a download under this name, so a failed check must not leave a file
  // there.
  EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("onlineLang.ini"))));
}

}  // namespace
