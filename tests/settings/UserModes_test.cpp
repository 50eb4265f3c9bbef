// "Save user settings" and "Load user settings": every check of the option
// list to UserMode.ini in the data folder and back, with the effects of
// exactly the checks that changed; bad files change nothing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "tests/settings/FakeWindowDialogRig.h"

using namespace OptionCaption;

namespace {

// The skin button exists before the constructor body runs, so it can be named and added to the
// icon bar there. start() comes last, after the button has been handed over.
struct UserModeRig : FakeWindowDialogRig {
  UserModeRig() : FakeWindowDialogRig({QStringLiteral("Retro.zip")}, false) {
    // A skin button ticked: its row sits under "Buttons".
    skinButton->setObjectName(QStringLiteral("SkinButtonA"));
    skinButton->setToolTip(QStringLiteral("Skin button A"));
    options.buttons = {skinButton.get()};
    form->AddIconBarButtons(options.buttons);
    start();
  }
  // Expects the object name of a push button inside the form; the click runs its handler before
  // returning.
  void click(const char* button) { form->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
  QString file() const { return settings.data.file(QStringLiteral("UserMode.ini")); }
  // One entry per row in list order, group rows included, so two snapshots compare equal only if
  // no row differs.
  std::vector<bool> checks() const {
    std::vector<bool> all;
    for (int row = 0; row < form->propertyList()->rowCount(); ++row) all.push_back(form->propertyList()->isRowChecked(row));
    return all;
  }
  // Counts log lines, so the log has to be cleared right before the step being measured.
  int effectsRun() const { return int(log().count(QStringLiteral("Settings: Changing property"))); }

  std::unique_ptr<QWidget> skinButton = std::make_unique<QWidget>();
};

TEST(UserModes, SaveWritesOneLiteralLinePerRow) {
  UserModeRig rig;
  TSettingsForm::setProperty(kShowIconBar, true);
  TSettingsForm::setProperty(kEnableDeselectAllMenu, true);
  rig.click("SaveUserButton");
  const QString text = QString::fromUtf8(readFileBytes(rig.file()));
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
  // Keys are the captions as they stand, with leading underscores, quotes and brackets. The skin
  // button is stored under its object name "SkinButtonA", not its tooltip "Skin button A". Group
  // rows such as "Icon Bar Settings" get a line too.
  for (const char* line : {"Icon Bar Settings_On=0", "____Show Icon Bar_On=1",
                           "____Enable '(De)Select all' menu in Library listbox_On=1", "SkinButtonA_On=1"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
  EXPECT_EQ(lines.first(), "[PropertyList]");
  // One line per row plus the section header; empty lines were dropped by the split.
  EXPECT_EQ(lines.size(), rig.form->propertyList()->rowCount() + 1);
}

TEST(UserModes, LoadBringsBackEveryCheckAndRunsExactlyTheChangedEffects) {
  UserModeRig rig;
  rig.click("SaveUserButton");
  const std::vector<bool> saved = rig.checks();
  rig.form->propertyList()->setSelectedRow(7);
  // Flipping the current values, rather than setting fixed ones, makes sure that exactly these
  // three differ from the saved file whatever the defaults are.
  TSettingsForm::setProperty(kShowClock, !TSettingsForm::isPropertyOn(kShowClock));
  TSettingsForm::setProperty(kShowIconBar, !TSettingsForm::isPropertyOn(kShowIconBar));
  TSettingsForm::setProperty(kShowSongPopularity, !TSettingsForm::isPropertyOn(kShowSongPopularity));
  rig.form->propertyList()->setSelectedRow(7);
  // The flips above are changes too, so both records are emptied here and hold only what loading
  // does.
  Log::memory().clear();
  rig.options.calls.clear();

  rig.click("LoadUserButton");

  EXPECT_EQ(rig.checks(), saved);
  EXPECT_EQ(rig.effectsRun(), 3) << rig.log().toStdString();
  EXPECT_EQ(rig.options.calls.size(), 3) << rig.options.calls.join(", ").toStdString();
  // Loading goes through the rows but must leave the user's selection where it was.
  EXPECT_EQ(rig.form->propertyList()->selectedRow(), 7);
}

TEST(UserModes, BothRandomPlayOptionsOnInTheFileEndWithOnlyOneOn) {
  UserModeRig rig;
  // Both start off, so the file asks to switch both on. The check below accepts either one as the
  // winner, but not both or neither.
  TSettingsForm::setProperty(kRandomPlayIfQueueIsEmpty, false);
  TSettingsForm::setProperty(kChooseFromPlaylistIfQueueIsEmpty, false);
  writeFileBytes(rig.file(), "[PropertyList]\r\n" + kRandomPlayIfQueueIsEmpty.toUtf8() + "_On=1\r\n" +
                                 kChooseFromPlaylistIfQueueIsEmpty.toUtf8() + "_On=1\r\n");
  rig.click("LoadUserButton");
  EXPECT_NE(TSettingsForm::isPropertyOn(kRandomPlayIfQueueIsEmpty),
            TSettingsForm::isPropertyOn(kChooseFromPlaylistIfQueueIsEmpty));
}

TEST(UserModes, AMissingJunkOrBinaryFileChangesNothing) {
  QByteArray junk;
  // Lines that look like keys but belong to no section, for example "x=0 junk ;[" and then "x=919
  // junk ;[". The content is computed, so a failure can be repeated.
  for (int i = 0; junk.size() < 1024 * 1024; ++i) junk += "x=" + QByteArray::number(i * 7919 % 1000) + " junk ;[\r\n";
  QByteArray binary(1024 * 1024, '\0');
  // 131 is odd, so each run of 256 bytes holds every byte value once, zero and line ends included.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 131 + 7) % 256);
  // No bytes means that no file is written. The last entry uses real captions with the values
  // "yes" and nothing, which must count neither as on nor as off.
  const struct {
    const char* name;
    std::optional<QByteArray> bytes;
  } files[] = {{"missing", std::nullopt}, {"junk", junk}, {"binary", binary},
               {"not numbers", QByteArray("[PropertyList]\r\n____Show clock_On=yes\r\n____Show Icon Bar_On=\r\n")}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    // A new rig for each file, so a change made by one cannot hide in the next one's starting
    // state.
    UserModeRig rig;
    if (file.bytes) writeFileBytes(rig.file(), *file.bytes);
    const std::vector<bool> before = rig.checks();
    rig.options.calls.clear();
    QElapsedTimer timer;
    timer.start();
    rig.click("LoadUserButton");
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(rig.checks(), before);
    EXPECT_TRUE(rig.options.calls.isEmpty()) << rig.options.calls.join(", ").toStdString();
  }
}

TEST(UserModes, AFileOfAnotherSkinLeavesThisSkinsButtonRows) {
  UserModeRig rig;
  writeFileBytes(rig.file(), "[PropertyList]\r\nOtherSkinButton_On=0\r\n____Show clock_On=0\r\n");
  // Switched on first, so that finding it off below proves the file was really read.
  TSettingsForm::setProperty(kShowClock, true);
  rig.click("LoadUserButton");
  const TOptionListModel& list = *rig.form->propertyList();
  int row = 0;
  while (row < list.rowCount() && list.rowCaption(row) != QStringLiteral("SkinButtonA")) ++row;
  // The search ends at rowCount() if the row is missing; stopping here keeps isRowChecked from
  // getting a row that does not exist.
  ASSERT_LT(row, list.rowCount());
  EXPECT_TRUE(list.isRowChecked(row));
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowClock));
  // Saving again keeps the other skin's row in the file.
  rig.click("SaveUserButton");
  // Saving therefore updates the existing file instead of replacing it with this list's rows
  // alone.
  EXPECT_TRUE(readFileBytes(rig.file()).contains("OtherSkinButton_On=0"));
}

}  // namespace
