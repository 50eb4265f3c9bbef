// The news panel's picture: the one the build drew is this version's news, drawn from the
// repository's news file; the version line says the version it is given and nothing else
// changes with it; the text stays inside the picture and clear of the close button; and the
// news file is read as one point a line within its cap.

#include "skins/NewsPicture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "skins/IconArt.h"

namespace {

QImage settingsIcon() {
  const IconArt art(QStringLiteral(QORVANE_ICON_THEME));
  for (const IconArt::Entry& entry : IconArt::Entries()) {
    if (QString::fromLatin1(entry.member).endsWith(QStringLiteral("/Settings.png"))) {
      QString why;
      return art.Render(entry, &why);
    }
  }
  return {};
}

NewsPicture::Text shippedText(const QString& version = QStringLiteral(QORVANE_NEWS_VERSION)) {
  NewsPicture::Text text;
  text.name = QStringLiteral("The Qorvane");
  text.version = version;
  QString why;
  text.news = NewsPicture::ReadNews(QStringLiteral(QORVANE_NEWS_FILE), &why);
  EXPECT_FALSE(text.news.isEmpty()) << why.toStdString();
  text.settingsKey = QStringLiteral(QORVANE_NEWS_SETTINGS_KEY);
  text.settingsIcon = settingsIcon();
  return text;
}

// Bands of pixel rows that carry bright ink, separated by rows without: one per line of text.
int inkBands(const QImage& picture) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < picture.height(); ++y) {
    int bright = 0;
    for (int x = 0; x < picture.width(); ++x) {
      if (qGray(picture.pixel(x, y)) > 160) ++bright;
    }
    const bool ink = bright >= 3;
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

QRect differences(const QImage& a, const QImage& b) {
  QRect changed;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

TEST(NewsPicture, TheBuiltPictureIsThisVersionsNewsAndMostlyText) {
  const QImage built = QImage(QStringLiteral(QORVANE_NEWS_PICTURE)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(built.isNull());
  EXPECT_EQ(built.size(), QSize(800, 576));
  const NewsPicture::Text text = shippedText();
  ASSERT_FALSE(text.settingsIcon.isNull());
  const NewsPicture::Drawn drawn = NewsPicture::Draw(text);
  EXPECT_EQ(drawn.newsShown, text.news.size());
  EXPECT_TRUE(differences(built, drawn.image).isEmpty()) << "the build drew other text or another version";
  // The name, the version, the heading, every point (some wrap) and the settings line.
  EXPECT_GE(inkBands(built), 4 + int(text.news.size()));
}

TEST(NewsPicture, TheVersionLineSaysTheVersionAndNothingElseChangesWithIt) {
  const NewsPicture::Drawn base = NewsPicture::Draw(shippedText(QStringLiteral("1.0.0.0")));
  ASSERT_FALSE(base.versionRect.isEmpty());
  for (const char* version : {"5.2.0.4", "5.2.0.5", "10.20.30.40"}) {
    SCOPED_TRACE(version);
    const NewsPicture::Drawn drawn = NewsPicture::Draw(shippedText(QString::fromLatin1(version)));
    const QRect changed = differences(base.image, drawn.image);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE((drawn.versionRect | base.versionRect).adjusted(-2, -2, 2, 2).contains(changed));
  }
}

TEST(NewsPicture, TextStaysInsideAndClearOfTheCloseButtonHoweverLongTheNews) {
  for (const int points : {1, 5, 40}) {
    SCOPED_TRACE(points);
    NewsPicture::Text text = shippedText();
    text.name = QStringLiteral("A program name long enough to need a second line of its own");
    text.news.clear();
    for (int i = 0; i < points; ++i)
      text.news << QStringLiteral("Point %1 says a good deal about what changed, so it wraps").arg(i);
    const NewsPicture::Drawn drawn = NewsPicture::Draw(text);
    EXPECT_EQ(drawn.image.size(), QSize(NewsPicture::kWidth, NewsPicture::kHeight));
    EXPECT_LE(drawn.newsShown, points);
    EXPECT_GE(drawn.newsShown, std::min(points, 3));
    for (const QRect& line : drawn.textRects) {
      EXPECT_TRUE(drawn.image.rect().contains(line));
      EXPECT_FALSE(line.intersects(NewsPicture::kCloseButton));
    }
  }
}

TEST(NewsPicture, TheNewsFileGivesOnePointALineWithinItsCap) {
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList points;
  } cases[] = {
      {"points", "# a comment\n- First\n\n* Second \r\nThird\n", {"First", "Second", "Third"}},
      {"onlyComments", "# nothing\n\n", {}},
      {"utf8", "- Søk på tvers\n", {QStringLiteral("Søk på tvers")}},
      {"tooLarge", QByteArray(NewsPicture::kMaxNewsBytes + 1, 'x'), {}},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    QString why;
    EXPECT_EQ(NewsPicture::ReadNews(path, &why), c.points);
    EXPECT_EQ(why.isEmpty(), QByteArray(c.name) != "tooLarge");
  }
  QString why;
  EXPECT_TRUE(NewsPicture::ReadNews(folder.filePath(QStringLiteral("missing")), &why).isEmpty());
  EXPECT_FALSE(why.isEmpty());
}

}  // namespace
