// The duplicates finder of the real window: the library's "Find duplicates"
// command opens it over the main window, Find lists the two copies of a song,
// the later first, and deleting one takes its file and its library entry away
// while the other copy stays.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include "controls/TBrowseTree.h"
#include "controls/TQuivLibraryControl.h"
#include "core/TQuivFactory.h"
#include "library/SongTableModel.h"
#include "library/TDuplicatesForm.h"
#include "mainwindow/TMainForm.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

class DuplicatesWindow : public LibraryWindowFixture {
 protected:
  // Harbour stands twice (in One and in Two), Lamps once.
  void writeLibraryWithACopy() {
    QByteArray library;
    for (const char* relative : {"One/Harbour.mp3", "Two/Harbour.mp3", "One/Lamps.mp3"}) {
      const QString path = music.filePath(QString::fromLatin1(relative));
      QDir().mkpath(QFileInfo(path).path());
      writeFileBytes(path, fixtures::makeMp3(5));
      paths << path;
      library += (QFileInfo(path).baseName() + QStringLiteral("}|{Zefra}|{Gold}|{") + path +
                  QStringLiteral("}|{Dance}|{2004}|{1}|{0}|{5}|{-1\r\n"))
                     .toUtf8();
    }
    writeMusicRoots({{QStringLiteral("Music"), music.path()}});
    writeFileBytes(settings.data.file("Library.db"), library);
  }
};

TEST_F(DuplicatesWindow, FindListsTheCopiesAndDeletingOneKeepsTheOther) {
  writeLibraryWithACopy();
  TMainForm form;
  form.setGeometry(100, 80, 1200, 900);
  startUp(form);
  form.Findduplicates1Click();
  TDuplicatesForm* finder = GetFactory()->GetDuplicatesForm();
  ASSERT_TRUE(finder->isVisible());
  EXPECT_EQ(finder->pos(), form.pos() + QPoint(50, 100)) << "placed over the main window";

  finder->findButtonClick();
  const SongTableModel& rows = finder->Rows();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rowCount() == 2; }, kWaitMs));
  QStringList listed;
  for (int row = 0; row < rows.rowCount(); ++row) listed << rows.SongAt(row)->GetFileName();
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), (QSet<QString>{paths.at(0), paths.at(1)}));

  // The copy in Two goes.
  auto* view = finder->findChild<QTableView*>(QStringLiteral("libraryView"));
  ASSERT_TRUE(view);
  view->selectRow(int(listed.indexOf(paths.at(1))));
  MessageBoxAnswerer yes(QMessageBox::Yes);
  finder->removeButtonClick();
  EXPECT_EQ(yes.answered(), 1);
  EXPECT_FALSE(QFileInfo::exists(paths.at(1)));
  EXPECT_TRUE(QFileInfo::exists(paths.at(0)));
  EXPECT_EQ(rows.rowCount(), 0) << "the pair left the list";
  const TBrowseTree& tree = form.libraryControl()->Tree();
  EXPECT_FALSE(tree.GetSong(paths.at(1)));
  EXPECT_TRUE(tree.GetSong(paths.at(0)));
  finder->close();
  form.CleanUp();
}

}  // namespace
