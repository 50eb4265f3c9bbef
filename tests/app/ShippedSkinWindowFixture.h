#pragma once
// The real main window dressed in the skins and icons the build ships (build/bin), with the
// options a venue turns on: both icon bars with every entry, covers, queue information and the
// forward/rewind slider.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "settings/PropertyListRows.h"
#include "tests/app/LibraryWindowFixture.h"

class ShippedSkinWindowFixture : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    const QString built = QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath();
    QDir().mkpath(folders.app(QStringLiteral("skins")));
    for (const QString& name : ShippedSkins()) copyBuilt(built, QStringLiteral("skins/") + name);
    copyBuilt(built, QStringLiteral("Icons.zip"));
    using namespace OptionCaption;
    // Both bars with every entry: the option rows from the command bar's heading to the buttons'.
    const QStringList rows = PropertyListRows();
    QStringList options = rows.mid(rows.indexOf(kHeaderIconBarSettings) + 1,
                                   rows.indexOf(kHeaderButtons) - rows.indexOf(kHeaderIconBarSettings) - 1);
    options << kShowCoverImages << kShowCoversInQueue << kShowQueueInformationWhenSelectingSongs
            << kShowForwardRewindSlider;
    for (const QString& option : options)
      TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), option + QStringLiteral("_On"), true);
  }

  // The window shown as the program shows it (in a window or full screen), the import ended.
  static void showAndStart(TMainForm& form) {
    form.ShowMainWindow();
    startUp(form);
  }

  static QStringList ShippedSkins() {
    return {QStringLiteral("The Qorvane.zip"), QStringLiteral("Retro.zip")};
  }

  // The skin the next window loads, in both window modes. A settings file that never stored a
  // news version gets the default skin whatever it names, so one is stored.
  static void chooseSkin(const QString& name) {
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), name);
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Windowed Skin"), name);
    TPropertyStorage::WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), 1);
  }

 private:
  void copyBuilt(const QString& built, const QString& name) {
    const QString target = folders.app(name);
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + name, target)) << qPrintable(name);
  }
};
