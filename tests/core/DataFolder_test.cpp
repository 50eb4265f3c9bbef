// Where the data folder is, asked at any time: a relative QORVANE_DATA_DIR
// names a folder below the one the program started in, however the working
// folder changes afterwards.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/ProgramFolders.h"

namespace {

// Puts back the environment variable and the working folder a test changes.
class DataDirVariable {
 public:
  DataDirVariable()
      : had_(qEnvironmentVariableIsSet("QORVANE_DATA_DIR")),
        value_(qgetenv("QORVANE_DATA_DIR")),
        folder_(QDir::currentPath()) {}
  ~DataDirVariable() {
    QDir::setCurrent(folder_);
    if (had_)
      qputenv("QORVANE_DATA_DIR", value_);
    else
      qunsetenv("QORVANE_DATA_DIR");
  }

 private:
  bool had_;
  QByteArray value_;
  QString folder_;
};

}  // namespace

TEST(DataFolder, ARelativeOverrideIsTakenFromTheStartFolder) {
  // No test moves the working folder for good, so it is still the one the
  // test program started in.
  const QString start = QDir::currentPath();
  QTemporaryDir elsewhere;
  const struct {
    const char* variable;
    QString folder;
  } cases[] = {
      {"data", start + QStringLiteral("/data")},
      {"./a/../b/", start + QStringLiteral("/b")},
      {"../up", QDir::cleanPath(start + QStringLiteral("/../up"))},
      {"/abs/olute/", QStringLiteral("/abs/olute")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    DataDirVariable restore;
    qputenv("QORVANE_DATA_DIR", c.variable);
    EXPECT_EQ(DataFolder(), c.folder);
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(DataFolder(), c.folder) << "the same folder after a change of working folder";
  }
}
