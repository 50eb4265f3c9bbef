/*
 * Checks the key layout as data: the built-in layouts, the ini file they are written to, and what
 * a load makes of edited, broken or unreadable files. A load of a missing file writes the designed
 * layout there, and later loads read it back. When a file cannot be used the load returns the
 * designed layout, logs why and leaves the file untouched. Single bad values are instead corrected
 * key by key, so that every key lies within the keyboard. Most tests write a file, load it and
 * then read both the layout and the log.
 */
#include "controls/TouchKeyLayout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <set>

#include "controls/TTouchKeyboard.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Every key inside the keyboard and no two keys on the same pixel.
void ExpectFitsWithoutOverlap(const TouchKeyLayout& layout) {
  // Edges may touch: a key whose last pixel is 799 is still inside a board 800 wide, and
  // neighbours sharing a border do not intersect. Each pair is compared once.
  const QRect board(QPoint(0, 0), layout.Size());
  const auto& keys = layout.Keys();
  for (size_t i = 0; i < keys.size(); ++i) {
    const QRect a(keys[i].X, keys[i].Y, keys[i].Width, keys[i].Height);
    EXPECT_TRUE(board.contains(a)) << keys[i].Caption.toStdString();
    for (size_t j = i + 1; j < keys.size(); ++j) {
      const QRect b(keys[j].X, keys[j].Y, keys[j].Width, keys[j].Height);
      EXPECT_FALSE(a.intersects(b)) << keys[i].Caption.toStdString() << " / "
                                    << keys[j].Caption.toStdString();
    }
  }
}

// Gives the first key with this caption, or null. The pointer goes into the layout's own keys, so
// it is good only while that layout lives. The password layout has two keys named Shift, and only
// the first is found.
const TouchKey* keyOf(const TouchKeyLayout& layout, const QString& caption) {
  for (const TouchKey& key : layout.Keys()) {
    if (key.Caption == caption) return &key;
  }
  return nullptr;
}

// Takes keys by their exact top edge, in the order the layout holds them rather than sorted by X.
// Enter, two rows tall, therefore shows up only in the row at 60.
QString keyCaptionsOfRow(const TouchKeyLayout& layout, int y) {
  QStringList captions;
  for (const TouchKey& key : layout.Keys()) {
    if (key.Y == y) captions << key.Caption;
  }
  return captions.join(u' ');
}

class TouchKeyLayoutTest : public ::testing::Test {
 protected:
  // The log is shared by the whole program, so lines of an earlier test must not satisfy the
  // checks of this one.
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
  QString path() const { return data.file(QStringLiteral("keyboard.ini")); }
  QString log() const { return Log::memory().toText(); }

  ScopedDataDir data;
};

// The two layouts differ only in the row at 180 as far as captions are checked: the designed one
// ends it with the up and down arrows, the password one with a second Shift.
TEST_F(TouchKeyLayoutTest, BuiltInLayoutsAreQwertyRowsThatFitWithoutOverlapping) {
  for (const TouchKeyLayout& layout : {TouchKeyLayout::Designed(), TouchKeyLayout::Password()}) {
    EXPECT_EQ(layout.Size(), QSize(800, 300));
    ExpectFitsWithoutOverlap(layout);
    EXPECT_EQ(keyCaptionsOfRow(layout, 0), QStringLiteral("` 1 2 3 4 5 6 7 8 9 0 - = \\ Back"));
    EXPECT_EQ(keyCaptionsOfRow(layout, 60), QStringLiteral("Tab q w e r t y u i o p [ ] Enter"));
    EXPECT_EQ(keyCaptionsOfRow(layout, 120), QStringLiteral("Caps Lock a s d f g h j k l ; ,"));
    EXPECT_EQ(keyCaptionsOfRow(layout, 240), QStringLiteral("æ ø å Space Alt Gr ← →"));
    for (const char* letter : {"q", "a", "m", "1", "/"}) {
      const TouchKey* key = keyOf(layout, QString::fromUtf8(letter));
      ASSERT_NE(key, nullptr) << letter;
      EXPECT_EQ(QSize(key->Width, key->Height), QSize(54, 59)) << letter;
      EXPECT_EQ(key->Color, 0x000000);
      EXPECT_EQ(key->TextColor, 0xFFFFFF);
    }
    EXPECT_EQ(keyOf(layout, QStringLiteral("q"))->ShiftCaption, QStringLiteral("Q"));
    EXPECT_EQ(keyOf(layout, QStringLiteral("1"))->ShiftCaption, QStringLiteral("!"));
    EXPECT_GT(keyOf(layout, QStringLiteral("Back"))->Width, 54);
    EXPECT_GT(keyOf(layout, QStringLiteral("Space"))->Width, 54 * 4);
    // Rows are 60 apart and keys 59 tall, so a key over two rows is 60 + 59 = 119 tall.
    EXPECT_EQ(keyOf(layout, QStringLiteral("Enter"))->Height, 119) << "two rows tall";
    const struct {
      const char* caption;
      int special;
    } specials[] = {
        {"Back", TouchKey::Backspace},     {"Tab", TouchKey::Tab},     {"Enter", TouchKey::Return},
        {"Caps Lock", TouchKey::CapsLock}, {"Shift", TouchKey::Shift}, {"Space", TouchKey::Space},
        {"Alt Gr", TouchKey::AltGr},       {"←", TouchKey::Left},      {"→", TouchKey::Right}};
    for (const auto& s : specials)
      EXPECT_EQ(keyOf(layout, QString::fromUtf8(s.caption))->SpecialKey, s.special);
  }
  const TouchKeyLayout designed = TouchKeyLayout::Designed();
  EXPECT_EQ(keyCaptionsOfRow(designed, 180), QStringLiteral("Shift z x c v b n m , . / ↑ ↓"));
  EXPECT_EQ(keyOf(designed, QStringLiteral("↑"))->SpecialKey, TouchKey::Up);
  EXPECT_EQ(keyOf(designed, QStringLiteral("↓"))->SpecialKey, TouchKey::Down);
  EXPECT_EQ(keyCaptionsOfRow(TouchKeyLayout::Password(), 180),
            QStringLiteral("Shift z x c v b n m , . / Shift"));
}

TEST_F(TouchKeyLayoutTest, AMissingFileIsWrittenWithTheDesignedLayoutAndReadsBackTheSame) {
  const TouchKeyLayout loaded = TouchKeyLayout::LoadFile(path());
  ASSERT_TRUE(QFileInfo(path()).isFile());
  IniDocument ini;
  ASSERT_TRUE(ini.load(path(), 1 << 20));
  EXPECT_EQ(ini.readInteger(QStringLiteral("KeyBoard"), QStringLiteral("Width"), 0), 800);
  EXPECT_EQ(ini.readInteger(QStringLiteral("KeyBoard"), QStringLiteral("Height"), 0), 300);
  const int count = ini.readInteger(QStringLiteral("Keys"), QStringLiteral("Count"), 0);
  EXPECT_EQ(count, int(TouchKeyLayout::Designed().Keys().size()));
  // Sections are numbered from 0, so the last one is Count - 1 and none may follow it.
  EXPECT_TRUE(ini.hasSection(QStringLiteral("Key%1").arg(count - 1)));
  EXPECT_FALSE(ini.hasSection(QStringLiteral("Key%1").arg(count)));
  // Colours are written as numbers: white text is 16777215.
  EXPECT_EQ(ini.readString(QStringLiteral("Key0"), QStringLiteral("TextColor"), QString()),
            QStringLiteral("16777215"));
  // The first result comes from the load that wrote the file. The next load reads that file, which
  // proves that nothing is lost in writing and parsing.
  EXPECT_EQ(loaded, TouchKeyLayout::Designed());
  EXPECT_EQ(TouchKeyLayout::LoadFile(path()), TouchKeyLayout::Designed());
  // A missing file is the normal first start and is not reported as a fault.
  EXPECT_FALSE(log().contains(QStringLiteral("Touch keyboard"))) << log().toStdString();
}

TEST_F(TouchKeyLayoutTest, ColoursAreReadAsColourTexts) {
  // The numbers hold blue in the high byte and red in the low one, so "255" is red and "$00FF0000"
  // is blue. A text that is no colour gives black instead of rejecting the key.
  const struct {
    const char* text;
    TColor color;
  } colours[] = {{"255", 0x0000FF},
                 {"$00FF0000", 0xFF0000},
                 {"0x0000FF00", 0x00FF00},
                 {"clWhite", 0xFFFFFF},
                 {"not a colour", 0x000000}};
  for (const auto& c : colours) {
    // The keyboard's size stands after the keys here, so the load may not depend on the order of
    // the sections.
    writeFileBytes(
        path(),
        QStringLiteral("[Keys]\nCount=1\n[Key0]\nCaption=x\nColor=%1\n[KeyBoard]\nWidth=10\nHeight=10\n")
            .arg(QString::fromUtf8(c.text))
            .toUtf8());
    const TouchKeyLayout layout = TouchKeyLayout::LoadFile(path());
    ASSERT_EQ(layout.Keys().size(), 1u) << c.text;
    EXPECT_EQ(layout.Keys()[0].Color, c.color) << c.text;
  }
}

TEST_F(TouchKeyLayoutTest, AKeyEditedInTheFileShowsAtTheNextLoadScaledToTheWidget) {
  TTouchKeyboard keyboard;
  // Twice the designed 800 x 300, so a letter key of 54 x 59 becomes 108 x 118 and Enter's height
  // of 119 becomes 238.
  keyboard.resize(1600, 600);
  keyboard.LoadLayoutFile(path());
  EXPECT_EQ(keyboard.KeyRect(QStringLiteral("q")).size(), QSize(108, 118));
  const QRect enter = keyboard.KeyRect(QStringLiteral("Enter"));
  // right() is the last pixel within the rectangle, hence the 1 added to compare it with the
  // width.
  EXPECT_EQ(enter.right() + 1, 1600);
  EXPECT_EQ(enter.height(), 238);

  IniDocument ini;
  ASSERT_TRUE(ini.load(path(), 1 << 20));
  const int count = ini.readInteger(QStringLiteral("Keys"), QStringLiteral("Count"), 0);
  int qIndex = -1;
  // The key's section number is looked up by caption, so the test does not rest on the order in
  // which the keys were written.
  for (int i = 0; i < count; ++i) {
    if (ini.readString(QStringLiteral("Key%1").arg(i), QStringLiteral("Caption"), QString()) ==
        QStringLiteral("q"))
      qIndex = i;
  }
  ASSERT_GE(qIndex, 0);
  const QString section = QStringLiteral("Key%1").arg(qIndex);
  ini.writeString(section, QStringLiteral("Caption"), QStringLiteral("ü"));
  ini.writeInteger(section, QStringLiteral("X"), 100);
  ini.writeInteger(section, QStringLiteral("Width"), 25);
  ASSERT_TRUE(ini.save(path()));
  // The widget works from the layout it loaded and does not follow the file. A caption it does not
  // know gives an empty rectangle.
  EXPECT_EQ(keyboard.KeyRect(QStringLiteral("ü")), QRect()) << "not before the next load";

  keyboard.LoadLayoutFile(path());
  // X 100 and width 25 are doubled to 200 and 50. Y and the height were not edited: 60 becomes 120
  // and 59 becomes 118.
  EXPECT_EQ(keyboard.KeyRect(QStringLiteral("ü")), QRect(200, 120, 50, 118));
  EXPECT_EQ(keyboard.KeyRect(QStringLiteral("q")), QRect());
}

TEST_F(TouchKeyLayoutTest, BrokenOrHostileFilesAreBoundedOrGiveTheDesignedLayoutWithALogLine) {
  // There are really 600 key sections, more than the 500 accepted, so it is the limit that stops
  // the reading and not the end of the sections.
  QString manyKeys = QStringLiteral("[KeyBoard]\nWidth=800\nHeight=300\n[Keys]\nCount=1000000\n");
  for (int i = 0; i < 600; ++i) manyKeys += QStringLiteral("[Key%1]\nCaption=k%1\n").arg(i);
  const QString oneKey =
      QStringLiteral("[KeyBoard]\nWidth=%1\nHeight=%2\n[Keys]\nCount=1\n[Key0]\nCaption=a\n");
  // A fixed pattern, the same on every run. As 7919 is odd, each stretch of 256 bytes holds every
  // byte value once, zero included.
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage += char((i * 7919) % 256);
  const struct {
    const char* name;
    QByteArray bytes;
    size_t keys;  // 0: the designed layout
    const char* logged;
  } cases[] = {
      {"a million keys counted", manyKeys.toUtf8(), 500, "over 500"},
      {"no key sections", QByteArrayLiteral("[KeyBoard]\nWidth=800\nHeight=300\n[Keys]\nCount=3\n"), 0,
       "no keys"},
      {"a negative count", QByteArrayLiteral("[KeyBoard]\nWidth=800\nHeight=300\n[Keys]\nCount=-4\n[Key0]\n"),
       0, "no keys"},
      {"keyboard width 0", oneKey.arg(0).arg(300).toUtf8(), 0, "not positive"},
      {"keyboard height negative", oneKey.arg(800).arg(-300).toUtf8(), 0, "not positive"},
      {"keyboard size not a number", oneKey.arg(QStringLiteral("wide")).arg(300).toUtf8(), 0, "not positive"},
      {"garbage", garbage, 0, "built-in touch keyboard"},
      {"empty", QByteArray(), 0, "built-in touch keyboard"},
      {"over the size cap", QByteArray(2 * 1024 * 1024, 'x'), 0, "Unable to read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, otherwise a line logged for the case before could pass for this
    // one's.
    Log::memory().clear();
    writeFileBytes(path(), c.bytes);
    const TouchKeyLayout layout = TouchKeyLayout::LoadFile(path());
    if (c.keys == 0) {
      EXPECT_EQ(layout, TouchKeyLayout::Designed());
    } else {
      EXPECT_EQ(layout.Keys().size(), c.keys);
    }
    EXPECT_TRUE(log().contains(QString::fromUtf8(c.logged))) << log().toStdString();
    EXPECT_TRUE(log().contains(path()));
    // Only a missing file is written. Overwriting a broken one would lose what its owner had
    // entered, perhaps over a single mistake.
    EXPECT_EQ(readFileBytes(path()), c.bytes) << "a broken file is left as it is";
  }
}

// Key0's negative sizes become 0. Key1 keeps its corner and is cut to the 50 x 50 left of the 400
// x 200 board, although Y plus its height is beyond the range of an int. Key2's corner is moved to
// the nearest point of the board, 0 and 200, which leaves its width of 40 but no height. Key3 fits
// and stays as it is.
TEST_F(TouchKeyLayoutTest, KeysOutsideTheKeyboardAreCutToFitWithALogLine) {
  writeFileBytes(path(), QByteArrayLiteral("[KeyBoard]\nWidth=400\nHeight=200\n[Keys]\nCount=4\n"
                                           "[Key0]\nX=10\nY=20\nWidth=-30\nHeight=-1\n"
                                           "[Key1]\nX=350\nY=150\nWidth=100000\nHeight=2147483647\n"
                                           "[Key2]\nX=-50\nY=900\nWidth=40\nHeight=40\n"
                                           "[Key3]\nX=1\nY=2\nWidth=3\nHeight=4\nSpecialKey=99\n"));
  const TouchKeyLayout layout = TouchKeyLayout::LoadFile(path());
  ASSERT_EQ(layout.Keys().size(), 4u);
  const struct {
    QRect rect;
  } expected[] = {
      {QRect(10, 20, 0, 0)}, {QRect(350, 150, 50, 50)}, {QRect(0, 200, 40, 0)}, {QRect(1, 2, 3, 4)}};
  for (size_t i = 0; i < 4; ++i) {
    const TouchKey& key = layout.Keys()[i];
    EXPECT_EQ(QRect(key.X, key.Y, key.Width, key.Height), expected[i].rect) << i;
  }
  // An unknown special key number counts as none. It is not a matter of position, so the log line
  // speaks of 3 keys and not 4.
  EXPECT_EQ(layout.Keys()[3].SpecialKey, TouchKey::None);
  // At 1000 x 700 the scale is 2.5 by 3.5, so Key1 runs from 875 to 1000 and from 525 to 700,
  // right up to the edges.
  EXPECT_TRUE(log().contains(QStringLiteral("3 keys reached outside"))) << log().toStdString();
  // Scaled to a widget of any size, a cut key stays inside it.
  EXPECT_TRUE(QRect(0, 0, 1000, 700).contains(layout.ScaledRect(layout.Keys()[1], QSize(1000, 700))));
}

TEST_F(TouchKeyLayoutTest, AFolderOrPipeOfThatNameIsRefusedAndLeftAlone) {
  ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("keyboard.ini")));
  EXPECT_EQ(TouchKeyLayout::LoadFile(path()), TouchKeyLayout::Designed());
  EXPECT_TRUE(QFileInfo(path()).isDir());
  EXPECT_TRUE(log().contains(QStringLiteral("Unable to read"))) << log().toStdString();

  // The folder's log line has the same words and would otherwise satisfy the check for the pipe.
  Log::memory().clear();
  const QString fifo = data.file(QStringLiteral("pipe.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Opening a pipe for reading waits until someone writes to it, which would hang the whole test
  // run. The watchdog has to be running before the load starts, and Finish tells afterwards
  // whether the load came back by itself.
  FifoWatchdog watchdog(fifo, std::chrono::seconds(5));
  EXPECT_EQ(TouchKeyLayout::LoadFile(fifo), TouchKeyLayout::Designed());
  EXPECT_TRUE(watchdog.Finish()) << "the reader blocked on the pipe";
  EXPECT_TRUE(log().contains(QStringLiteral("Unable to read"))) << log().toStdString();
}

}  // namespace
