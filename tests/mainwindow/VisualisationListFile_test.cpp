// Visuals.ini as the first showing reads it: the entries under the program folder, none that
// leave it, and a "Count" far beyond the entries present.

#include "mainwindow/visuals/VisualisationListFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The names and relativePaths lists run in parallel, one item per entry expected back, with paths
// given relative to the program folder.
struct ListCase {
  const char* name;
  QByteArray file;
  QStringList names;
  QStringList relativePaths;
  bool refusalLogged;
};

// Paths are judged after they are resolved: "vis/../in.so" stays inside and becomes "in.so", while
// "../../lib/evil.so" is refused and logged without stopping the entry after it. The program
// folder is empty, so entries are listed whether or not their file exists.
TEST(VisualisationListFile, ReadsTheEntriesUnderTheProgramFolderOnly) {
  const ListCase cases[] = {
      {"two entries, one file missing",
       "[General]\r\nCount=2\r\n[Visuals]\r\nVisualName_0=Milk\r\nVisualPath_0=vis\\milk.so\r\n"
       "VisualName_1=Gone\r\nVisualPath_1=vis/gone.so\r\n",
       {"Milk", "Gone"},
       {"vis/milk.so", "vis/gone.so"},
       false},
      {"a path leaving the program folder",
       "[General]\r\nCount=2\r\n[Visuals]\r\nVisualName_0=Out\r\nVisualPath_0=../../lib/evil.so\r\n"
       "VisualName_1=In\r\nVisualPath_1=vis/../in.so\r\n",
       {"In"},
       {"in.so"},
       true},
      {"a huge count reads the entries present",
       "[General]\r\nCount=2000000000\r\n[Visuals]\r\nVisualName_0=One\r\nVisualPath_0=one.so\r\n",
       {"One"},
       {"one.so"},
       false},
      {"no count", "[Visuals]\r\nVisualName_0=One\r\nVisualPath_0=one.so\r\n", {}, {}, false},
      {"a name without a path", "[General]\r\nCount=1\r\n[Visuals]\r\nVisualName_0=One\r\n", {"One"}, {"UNKNOWN"}, false},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The program folder and the folder of the ini file are separate, so a path resolved against
    // the wrong one is noticed.
    QTemporaryDir app;
    QTemporaryDir data;
    const QString file = data.filePath(QStringLiteral("Visuals.ini"));
    writeFileBytes(file, c.file);
    Log::memory().clear();
    const QList<VisualisationEntry> entries = VisualisationListFile::Read(file, app.path());
    QStringList names;
    QStringList paths;
    for (const VisualisationEntry& entry : entries) {
      names << entry.name;
      // Cuts off the program folder and the slash after it, leaving for example "vis/milk.so". The
      // cut is blind, so the prefix is checked separately.
      paths << entry.target.mid(app.path().size() + 1);
      EXPECT_TRUE(entry.target.startsWith(app.path() + QLatin1Char('/')));
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(paths, c.relativePaths);
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("lies outside the program folder")), c.refusalLogged);
  }
  QTemporaryDir app;
  // A list file that does not exist gives an empty list.
  EXPECT_TRUE(VisualisationListFile::Read(app.filePath(QStringLiteral("none.ini")), app.path()).isEmpty());
}

}  // namespace
