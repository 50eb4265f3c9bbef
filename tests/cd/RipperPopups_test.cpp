// The ripper's pop-up lists are touched by guests: their rows in text as large as asked for, and
// every row, the selected one too, in colours that read on its background.

#include <QAbstractItemView>
#include <QTest>

#include "controls/TextContrast.h"
#include "tests/cd/RipperFixture.h"
#include "tests/support/TextPixels.h"

namespace {

constexpr int kListPixels = 21;

class RipperPopupTest : public RipperFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RipperPopupTest, RowsAreAsLargeAsTheListsAndReadEvenWhenSelected) {
  TRipperForm& form = makeRipper({cueimage::writeTwoTrackDisc(data.path(), QStringLiteral("first")),
                                  cueimage::writeTwoTrackDisc(data.path(), QStringLiteral("second"))});
  form.show();
  auto* combo = field<QComboBox>(GetParam());
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->count(), 2);
  QAbstractItemView* view = combo->view();
  // Once open at the window's own size first, as a skin loaded before the window's first use.
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 10000));
  combo->hidePopup();
  ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 10000));
  form.SetPopupTextPixels(kListPixels);
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 10000));
  // The genres start with an empty row: a plain row and the selected one below it, with text.
  const int plain = combo->itemText(0).isEmpty() ? 1 : 0;
  const int selected = plain + 1;
  view->setCurrentIndex(view->model()->index(selected, 0));

  const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const int row : {plain, selected}) {
    SCOPED_TRACE(row == selected ? "selected row" : "plain row");
    const QRect rect = view->visualRect(view->model()->index(row, 0)) & shot.rect();
    ASSERT_GE(rect.height(), kListPixels);
    // Nothing cut off: the list is as wide as its widest row.
    EXPECT_GE(view->viewport()->width(), view->sizeHintForColumn(0));
    const textpixels::RowLook look = textpixels::LookOf(shot, rect);
    EXPECT_GE(TextContrast::Ratio(look.text, look.background), TextContrast::kMinimumRatio)
        << qPrintable(look.text.name()) << " on " << qPrintable(look.background.name());
    // A text's ink spans most of its pixel size.
    EXPECT_GE(look.inkHeight, kListPixels * 3 / 4);
  }
  combo->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Lists, RipperPopupTest,
                         ::testing::Values("drivesComboBox", "GenreComboBox", "priorityComboBox",
                                           "bitrateComboBox"));

}  // namespace
