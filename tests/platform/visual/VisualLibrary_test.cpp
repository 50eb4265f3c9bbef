// The visual library's built-in renderers and the life of a visual: what they draw from a tone
// and from silence, sizes, starting and stopping.

#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "tests/platform/visual/VisualLibraryFixture.h"

namespace {

// The tests that loop over these run the same checks on both renderers, with the identifier in the
// failure trace.
const char* const kBuiltinIdentifiers[] = {"builtin:bars", "builtin:scope"};

// enumerate() returns more than the index it was given while there is an entry there. With two
// renderers the call for index 2 returns 2, which ends the loop.
TEST_F(VisualLibraryTest, ListsTheBuiltInRenderersInOrderThenStops) {
  std::vector<std::pair<QString, QString>> listed;
  QString name, identifier;
  for (int index = 0; library.enumerate(index, name, identifier) > index; ++index)
    listed.emplace_back(name, identifier);
  const std::vector<std::pair<QString, QString>> expected = {{"Bars", "builtin:bars"},
                                                             {"Scope", "builtin:scope"}};
  EXPECT_EQ(listed, expected);
  // Past the end nothing is filled in.
  name = identifier = QStringLiteral("untouched");
  EXPECT_EQ(library.enumerate(2, name, identifier), 2);
  EXPECT_EQ(name, QStringLiteral("untouched"));
}

// Drawing and silence are checked on separate channels, so a renderer that paints a fixed
// background fails the second half even if it passes the first.
TEST_F(VisualLibraryTest, EachBuiltInDrawsAToneAndLeavesSilenceBlack) {
  // Each play() pushes two seconds of samples and advances the clock by 200 ms, so both channels
  // still have sound left when the frames are drawn.
  const AudioHandle tone = play(1000.0, 0.5);
  const AudioHandle silence = play(1000.0, 0.0);
  for (const char* identifier : kBuiltinIdentifiers) {
    SCOPED_TRACE(identifier);
    const VisualHandle visual = started(QString::fromLatin1(identifier), 320, 180);
    QImage frame;
    ASSERT_TRUE(library.render(visual, tone, frame));
    EXPECT_EQ(frame.size(), QSize(320, 180));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    // At least one pixel in a hundred has to be lit: more than 576 of 57600.
    EXPECT_GT(pixelsNot(frame, kBlack), 320 * 180 / 100);

    // A fresh visual of the same kind: what lingers after the tone is not the point here.
    const VisualHandle quiet = started(QString::fromLatin1(identifier), 320, 180);
    ASSERT_TRUE(library.render(quiet, silence, frame));
    EXPECT_EQ(pixelsNot(frame, kBlack), 0);
  }
}

// Finds the tallest bar by its column and checks it against the tone's place on the octave scale,
// then checks that the scope's line spans the width and swings both ways.
TEST_F(VisualLibraryTest, BarsStandWhereTheToneIsAndScopeTracesEveryColumn) {
  const int width = 640, height = 200;
  struct Case {
    double frequency;
    double left, right;  // where the tallest bar stands, as parts of the width
  };
  // Bands are spaced by octaves from about 21 Hz to 22 kHz: 1 kHz sits at 0.55, 8 kHz at 0.85.
  const Case cases[] = {{1000.0, 0.45, 0.65}, {8000.0, 0.78, 0.92}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const AudioHandle channel = play(c.frequency, 0.5);
    const VisualHandle bars = started(QStringLiteral("builtin:bars"), width, height);
    QImage frame;
    ASSERT_TRUE(library.render(bars, channel, frame));
    const std::vector<int> tops = columnTops(frame);
    // Rows count downwards, so the smallest top is the tallest bar; among equal columns the
    // leftmost is taken. For 1 kHz it has to fall between columns 288 and 416 of 640.
    const int tallest = static_cast<int>(std::min_element(tops.begin(), tops.end()) - tops.begin());
    EXPECT_GE(tallest, c.left * width);
    EXPECT_LE(tallest, c.right * width);
    EXPECT_LT(tops[tallest], height / 4) << "a tone at half of full scale fills most of the height";

    const VisualHandle scope = started(QStringLiteral("builtin:scope"), width, height);
    ASSERT_TRUE(library.render(scope, channel, frame));
    const std::vector<int> lineTops = columnTops(frame);
    const std::vector<int> lineBottoms = columnBottoms(frame);
    // columnTops() gives the image height for a column that is entirely black, so a count of zero
    // means no gap in the line.
    EXPECT_EQ(std::count(lineTops.begin(), lineTops.end(), height), 0) << "every column shows the line";
    // With a height of 200 the line has to reach above row 75 here and below row 125 in the next
    // check, so a flat line at row 100 fails both.
    EXPECT_LT(*std::min_element(lineTops.begin(), lineTops.end()), height / 2 - height / 8)
        << "the trace rises above the middle";
    EXPECT_GT(*std::max_element(lineBottoms.begin(), lineBottoms.end()), height / 2 + height / 8)
        << "and falls below it";
  }
}

TEST_F(VisualLibraryTest, AFrameTakesTheVisualsSizeAndFollowsResizes) {
  const AudioHandle tone = play(1000.0, 0.5);
  for (const char* identifier : kBuiltinIdentifiers) {
    SCOPED_TRACE(identifier);
    const VisualHandle visual = started(QString::fromLatin1(identifier), 200, 100);
    // An image of another size and format is replaced.
    QImage frame(17, 5, QImage::Format_RGB888);
    ASSERT_TRUE(library.render(visual, tone, frame));
    EXPECT_EQ(frame.size(), QSize(200, 100));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);

    // The smallest possible size, a large one, a very narrow one, and last the size that the
    // refused requests below must leave in place.
    const QSize sizes[] = {{1, 1}, {1920, 1080}, {3, 400}, {90, 60}};
    for (const QSize& size : sizes) {
      ASSERT_TRUE(library.resize(visual, size.width(), size.height()));
      EXPECT_EQ(library.size(visual), size);
      ASSERT_TRUE(library.render(visual, tone, frame));
      EXPECT_EQ(frame.size(), size);
      // The 1 x 1 and 3 x 400 frames only have to come out at the right size; whether anything
      // shows at such widths is left open.
      if (size.width() >= 90) {
        EXPECT_GT(pixelsNot(frame, kBlack), 0);
      }
    }
    EXPECT_FALSE(library.resize(visual, 0, 50));
    // One past the limit, so this pins the upper bound itself, as the zero width above does the
    // lower one.
    EXPECT_FALSE(library.resize(visual, 50, VisualLibrary::kLargestSide + 1));
    EXPECT_EQ(library.size(visual), QSize(90, 60)) << "a refused size changes nothing";
  }
}

// Walks one visual through created, started, stopped, started again and freed. It is freed while
// running, so no stop is needed first, and afterwards each call with the old handle reports
// failure or an empty size.
TEST_F(VisualLibraryTest, OnlyAStartedVisualDrawsAndAFreedOneIsGone) {
  const AudioHandle tone = play(1000.0, 0.5);
  const VisualHandle visual = library.create(QStringLiteral("builtin:bars"), 64, 32, {});
  ASSERT_NE(visual, 0u);
  QImage frame;
  EXPECT_FALSE(library.render(visual, tone, frame)) << "made stopped";
  ASSERT_TRUE(library.start(visual));
  EXPECT_TRUE(library.render(visual, tone, frame));
  ASSERT_TRUE(library.stop(visual));
  EXPECT_FALSE(library.render(visual, tone, frame));
  ASSERT_TRUE(library.start(visual));
  ASSERT_TRUE(library.free(visual));
  EXPECT_FALSE(library.render(visual, tone, frame));
  EXPECT_FALSE(library.free(visual));
  EXPECT_FALSE(library.start(visual));
  EXPECT_FALSE(library.setChannel(visual, tone));
  EXPECT_TRUE(library.size(visual).isEmpty());
  // Handles are not reused.
  EXPECT_NE(library.create(QStringLiteral("builtin:bars"), 64, 32, {}), visual);
}

// Channel 0 passed to render() means none is given, so what is drawn then depends on setChannel()
// alone. The same visual goes from black to a line and back to black.
TEST_F(VisualLibraryTest, AVisualWithoutAChannelOfItsOwnDrawsTheGivenOneElseSilence) {
  const AudioHandle tone = play(1000.0, 0.5);
  const VisualHandle visual = started(QStringLiteral("builtin:scope"), 160, 90);
  QImage frame;
  ASSERT_TRUE(library.render(visual, 0, frame));
  EXPECT_EQ(pixelsNot(frame, kBlack), 0) << "no channel yet";
  ASSERT_TRUE(library.setChannel(visual, tone));
  ASSERT_TRUE(library.render(visual, 0, frame));
  EXPECT_GT(pixelsNot(frame, kBlack), 0);
  // A channel that is gone draws as silence, not as a failure.
  ASSERT_TRUE(AudioLibrary::freeChannel(tone));
  ASSERT_TRUE(library.render(visual, 0, frame));
  EXPECT_EQ(pixelsNot(frame, kBlack), 0);
}

// Each refused create() has to return 0 and log both the common prefix and its own reason.
TEST_F(VisualLibraryTest, RefusedRequestsSayWhyInTheLog) {
  struct Case {
    const char* what;
    const char* pathOrIdentifier;
    int width, height;
    // Part of the expected message. The last case leaves out the numbers, since they depend on
    // kLargestSide.
    const char* logged;
  };
  const Case cases[] = {
      {"an unknown built-in", "builtin:fireworks", 64, 32,
       "there is no built-in renderer \"builtin:fireworks\""},
      {"no width", "builtin:bars", 0, 32, "the size 0 x 32 is out of range"},
      {"too tall", "builtin:scope", 64, VisualLibrary::kLargestSide + 1, "is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a message from an earlier one cannot satisfy the checks.
    Log::memory().clear();
    EXPECT_EQ(library.create(QString::fromLatin1(c.pathOrIdentifier), c.width, c.height, folder.path()), 0u);
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral("Visuals: cannot create"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
  }
}

TEST_F(VisualLibraryTest, AFreedLibraryMakesNothingUntilInitialisedAgain) {
  const VisualHandle visual = started(QStringLiteral("builtin:bars"), 64, 32);
  library.free();
  QImage frame;
  // A live, started visual renders with channel 0, as silence, so the failure here can only come
  // from the visual being gone.
  EXPECT_FALSE(library.render(visual, 0, frame)) << "its visuals went with it";
  Log::memory().clear();
  EXPECT_EQ(library.create(QStringLiteral("builtin:bars"), 64, 32, {}), 0u);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("the library is not initialised")));
  // The same object can be initialised again after free(); TearDown() then frees it a second time.
  ASSERT_TRUE(library.initialise());
  EXPECT_NE(library.create(QStringLiteral("builtin:bars"), 64, 32, {}), 0u);
}

}  // namespace
