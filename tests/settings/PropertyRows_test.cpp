// The option list's rows as the dialog's window resource designs them, and
// how each row is stored, found and drawn.
#include <gtest/gtest.h>

#include <QListView>
#include <QSet>
#include <QTest>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "settings/PropertyRowDelegate.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/OptionSettingsFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Verbatim, odd spellings included: the captions are the stored keys.
const char* const kDesignedRows[] = {
    "Icon Bar Settings",
    "____Show Icon Bar",
    "________Show Settings icon",
    "________Show Play next song icon",
    "________Show Pause icon",
    "________Show Random select 10 songs icons",
    "________Show Search icon",
    "________Show Clear Playlist icon",
    "________Show Playlist Manager icon",
    "________Show Radio icon",
    "________Show CD-Ripper icon",
    "________Show Change visualization icon",
    "________Show Change volume icon",
    "________Show Volume Up/Down icons",
    "Exit Icon Bar Settings",
    "____Show Exit Icon Bar",
    "________Show Help icon",
    "________Show Minimize icon",
    "________Show Exit icon",
    "________Show Sleep timer icon",
    "________Show Shutdown Windows icon",
    "Buttons",
    "Menu Settings",
    "____Show Right-click menu",
    "____Enable '(De)Select all' menu in Library listbox",
    "Random Play",
    "____Random play, if queue is empty",
    "____Random between the 70% most played songs",
    "____Choose from playlist, if queue is empty",
    "____Random between albums",
    "____Random between videos only",
    "____Only select from chosen category",
    "Covers",
    "____Show cover images",
    "____Show 'No cover available' cover",
    "____Hide main cover image when not touched",
    "____Show embedded cover images",
    "____Show covers in queue",
    "Visualizations",
    "____Enable visualisations",
    "____Zoom visualisation when not touched",
    "Dual Screen",
    "____Show full screen video on secondary monitor",
    "____Show full screen visualisation on secondary monitor (CPU Usage!)",
    "____Show karaoke window on secondary monitor",
    "____Show cover images on secondary monitor",
    "____Show playing cover on secondary monitor",
    "____Lock mouse cursor inside the applicaton",
    "Library & Songs listboxes",
    "____Show song popularity",
    "____Show song details (Rating and duration)",
    "____Show and sort by track numbers",
    "____Auto select sub-items in library",
    "____Single click to add song to queue",
    "____Show all songs when selecting a category",
    "____Set first letter on all words to uppercase",
    "____Left align library",
    "Queue",
    "____Show queue information when selecting songs",
    "____Allow duplicates in queue",
    "____Use compact queue view",
    "____Always scroll",
    "____Open Playlist Manager on double-click",
    "____Enable credit mode (Coin interface)",
    "Security",
    "____Password protect settings",
    "____Password protect shortcuts",
    "____Password protect exit",
    "____Password protect 'Change volume' dialog",
    "General",
    "____Show splash screen during startup",
    "____Use ID3 tags if available",
    "____Check for program updates during startup",
    "____Fade between songs",
    "____Close Find Song dialog when selecting song",
    "____Show clock",
    "____Use 24 hour clock",
    "____Show drag zone (drag the application to a new position)",
    "____Show video controls",
    "____Start videos in full screen",
    "____Show forward/rewind slider",
    "____Show Play Now button in search dialog",
    "____Enable screensaver",
    "____Use custom library graphics",
};

}  // namespace

// Saves a pattern of ticks through one dialog and then checks it three ways: in the storage,
// through a second dialog and in the bytes of the settings file.
TEST(PropertyRows, EveryRowIsDesignedOnceStoredUnderItsCaptionAndReadBack) {
  ScopedSettings settings;
  // Outlives both dialogs and holds the expected state of every row by its caption.
  QSet<QString> ticked;
  {
    Translator translator;
    translator.SetLanguages({QStringLiteral("English")}, 0);
    TSettingsForm form;
    // Must come before the lookups in the loop: FindProperty() answers -1 until the form has been
    // translated, even into English.
    translator.TranslateContainer(&form);
    const TOptionListModel& list = *form.propertyList();
    // Fatal, because the loop indexes kDesignedRows with the model's row number and a longer list
    // would read past its end.
    ASSERT_EQ(list.rowCount(), int(std::size(kDesignedRows)));
    int headers = 0;
    for (int i = 0; i < list.rowCount(); ++i) {
      const QString caption = QString::fromUtf8(kDesignedRows[i]);
      SCOPED_TRACE(caption.toStdString());
      EXPECT_EQ(list.rowCaption(i), caption);
      int occurrences = 0;
      // Two rows with one caption would share a stored key, and FindProperty() could name only one
      // of them, so each caption is compared with the whole list.
      for (int j = 0; j < list.rowCount(); ++j) occurrences += list.rowCaption(j) == caption ? 1 : 0;
      EXPECT_EQ(occurrences, 1);
      // Options are indented by four or eight underscores; a row without them is a header.
      EXPECT_EQ(list.isRowHeader(i), !caption.contains(QStringLiteral("____")));
      headers += list.isRowHeader(i) ? 1 : 0;
      EXPECT_EQ(TSettingsForm::FindProperty(caption), i);
      // remove() changes the string it is called on, hence the copy. It takes out each group of
      // four, so "________Show Help icon" becomes "Show Help icon".
      EXPECT_EQ(list.rowText(i), QString(caption).remove(QStringLiteral("____")));
      // Every third row ticked, so neighbours differ and the defaults are not enough.
      const bool on = i % 3 == 1;
      // Ticks rows 1, 4, 7 and so on. Row 22, the header "Menu Settings", is among them, so a
      // header's state is saved and read back like an option's.
      form.propertyList()->setRowChecked(i, on);
      if (on) ticked.insert(caption);
    }
    // The check for each row would still pass if a caption lost its underscores in the dialog and
    // in the table alike; this total would not.
    EXPECT_EQ(headers, 12);
    form.SaveSettings();
    for (const char* row : kDesignedRows) {
      const QString caption = QString::fromUtf8(row);
      // The key is the caption with its underscores plus "_On". The default is empty, so an
      // unticked row must be stored as an explicit 0 and not merely be absent.
      EXPECT_EQ(
          TPropertyStorage::ReadString(QStringLiteral("PropertyList"), caption + QStringLiteral("_On"), {}),
          ticked.contains(caption) ? QStringLiteral("1") : QStringLiteral("0"))
          << row;
    }
  }
  // A new dialog reads what the first one saved.
  {
    Translator translator;
    translator.SetLanguages({QStringLiteral("English")}, 0);
    // isPropertyOn() takes no form, so this second dialog has to exist and be translated before
    // the loop below can ask for its rows.
    TSettingsForm form;
    translator.TranslateContainer(&form);
    for (const char* row : kDesignedRows) {
      const QString caption = QString::fromUtf8(row);
      EXPECT_EQ(TSettingsForm::isPropertyOn(caption), ticked.contains(caption)) << row;
    }
  }
  // Read last, when both dialogs are gone, so this covers the text in the file and not just what
  // the storage answers.
  const QByteArray file = settings.closeAndRead();
  for (const char* row : kDesignedRows) {
    const QString caption = QString::fromUtf8(row);
    // The line end is part of the searched text, so the value must be exactly one digit. Row 1
    // gives "____Show Icon Bar_On=1" and row 0 gives "Icon Bar Settings_On=0".
    const QString line =
        caption + (ticked.contains(caption) ? QStringLiteral("_On=1\r\n") : QStringLiteral("_On=0\r\n"));
    EXPECT_TRUE(file.contains(line.toUtf8())) << row;
  }
}

TEST(PropertyRows, LookupsIgnoreCaseAndAnswerNothingBeforeTheFirstTranslation) {
  ScopedSettings settings;
  TSettingsForm form;
  // The form exists but has not been translated, and the designed spelling is used, so only the
  // missing translation can be the reason for -1.
  EXPECT_EQ(TSettingsForm::FindProperty(QStringLiteral("________Show Shutdown Windows icon")), -1);
  Translator translator;
  translator.SetLanguages({QStringLiteral("English")}, 0);
  translator.TranslateContainer(&form);
  // Asked with a small w in "windows", while the designed row has a capital one.
  const int row = TSettingsForm::FindProperty(QStringLiteral("________Show Shutdown windows icon"));
  // Fatal, so that a failed lookup does not pass -1 to rowCaption() as a row.
  ASSERT_GE(row, 0);
  EXPECT_EQ(form.propertyList()->rowCaption(row), QStringLiteral("________Show Shutdown Windows icon"));
  EXPECT_EQ(TSettingsForm::FindProperty(QStringLiteral("____show play now button in search dialog")),
            TSettingsForm::FindProperty(OptionCaption::kShowPlayNowButtonInSearchDialog));
}

TEST(PropertyRows, PropertiesPageDrawsHeaderRowsInTheirColourEighteenPixelsApart) {
  OptionSettingsFixture fixture;
  fixture.form.show();
  auto* view = fixture.form.findChild<QListView*>(QStringLiteral("propertyListView"));
  ASSERT_NE(view, nullptr);
  // Item views put their layout off until the event loop runs; this does it now, so the picture
  // shows the rows in place.
  view->doItemsLayout();
  // The viewport is grabbed and not the view, so y = 0 is the top of the first row with no frame
  // above it.
  const QImage picture = view->viewport()->grab().toImage();
  // 3637973 is 0x3782D5 with red in the lowest byte: 0xD5 is 213, 0x82 is 130 and 0x37 is 55.
  const QColor header(213, 130, 55);  // the resource's colour 3637973 as red, green, blue
  const int x = picture.width() - 4;  // right of any text
  // The division drops a last row that is only partly visible: with rows of 18 pixels, a height of
  // 400 gives 22 rows and leaves 4 pixels unchecked.
  const int visibleRows = picture.height() / PropertyRowDelegate::kRowHeight;
  // Twenty rows take in the headers at 0 and 14 with options after both, so each colour is tested
  // and so is the change between them.
  ASSERT_GE(visibleRows, 20);
  for (int row = 0; row < visibleRows; ++row) {
    const bool isHeader = !QString::fromUtf8(kDesignedRows[row]).contains(QStringLiteral("____"));
    SCOPED_TRACE(kDesignedRows[row]);
    const int top = row * PropertyRowDelegate::kRowHeight;
    // The first and the last pixel line of a row are sampled, so a row drawn one pixel too high or
    // too low shows. With rows of 18 pixels, row 1 is read at 18 and 35, and row 2 starts at 36.
    for (int y : {top, top + PropertyRowDelegate::kRowHeight - 1}) {
      EXPECT_EQ(picture.pixelColor(x, y), isHeader ? header : QColor(Qt::black)) << "y=" << y;
    }
  }
}

TEST(PropertyRows, ATapOnAnOptionRowTogglesItAndATapOnAHeaderDoesNothing) {
  OptionSettingsFixture fixture;
  fixture.form.show();
  auto* view = fixture.form.findChild<QListView*>(QStringLiteral("propertyListView"));
  ASSERT_NE(view, nullptr);
  view->doItemsLayout();
  const auto tap = [&](int row) {
    // Aims at the middle of the row: with rows of 18 pixels, row 1 is hit at y = 27. This holds
    // only while the list is not scrolled.
    const QPoint at(60, row * PropertyRowDelegate::kRowHeight + PropertyRowDelegate::kRowHeight / 2);
    // Item views take their mouse input through the viewport, whose coordinates the point is in.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  };
  tap(1);
  EXPECT_TRUE(TSettingsForm::isPropertyOn(OptionCaption::kShowIconBar));
  // The log names the option without its underscores and writes the ticked state as -1.
  EXPECT_TRUE(
      Log::memory().toText().contains(QStringLiteral("Settings: Changing property Show Icon Bar, to=-1")));
  // The same row again: a tap has to reverse the state, not just set it.
  tap(1);
  EXPECT_FALSE(TSettingsForm::isPropertyOn(OptionCaption::kShowIconBar));
  // Drops the lines of the two taps above, which would otherwise hide that the header logs
  // nothing.
  Log::memory().clear();
  tap(0);
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Settings: Changing property")));
  // A disabled row keeps its check.
  TSettingsForm::setProperty(OptionCaption::kShowSettingsIcon, false, false);
  // Row 2 is "Show Settings icon", set just before to unticked and disabled, so a tap that still
  // toggled it would leave it on.
  tap(2);
  EXPECT_FALSE(TSettingsForm::isPropertyOn(OptionCaption::kShowSettingsIcon));
}
