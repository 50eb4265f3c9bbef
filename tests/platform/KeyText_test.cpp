/*
 * Checks how KeyText turns Qt keys into shortcut texts, texts back into key sequences, and keys
 * into classic virtual key numbers. The two text directions are not exact inverses: Return and the
 * keypad's Enter both give "Enter", and "Enter" reads back as Return alone. The last test ties the
 * numbers to IsPassThroughKey, which must hold for a run of browser, volume and media keys but not
 * for play/pause.
 */
#include "platform/keys/KeyText.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
};

class KeyTextTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTextTable, GivesTheShortcutText) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyText::ShortCutText(c.key, c.modifiers), QString::fromLatin1(c.text));
}

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;

// The keypad modifier leaves no trace in the text, so the keypad's 7 reads "7". A modifier key
// pressed alone and key 0 both give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTextTable,
    ::testing::Values(
        KeyCase{Qt::Key_Up, {}, "Up"}, KeyCase{Qt::Key_Down, {}, "Down"}, KeyCase{Qt::Key_PageUp, {}, "PgUp"},
        KeyCase{Qt::Key_PageDown, {}, "PgDn"}, KeyCase{Qt::Key_Return, {}, "Enter"},
        KeyCase{Qt::Key_Enter, Qt::KeypadModifier, "Enter"}, KeyCase{Qt::Key_Space, {}, "Space"},
        KeyCase{Qt::Key_Home, kCtrl, "Ctrl+Home"}, KeyCase{Qt::Key_A, kShift, "Shift+A"},
        KeyCase{Qt::Key_F5, {}, "F5"}, KeyCase{Qt::Key_7, Qt::KeypadModifier, "7"},
        KeyCase{Qt::Key_Right, kCtrl | kAlt, "Ctrl+Alt+Right"},
        // The order is fixed whatever order the modifiers come in.
        KeyCase{Qt::Key_S, kAlt | kShift | kCtrl, "Shift+Ctrl+Alt+S"}, KeyCase{Qt::Key_Escape, {}, "Esc"},
        KeyCase{Qt::Key_Shift, kShift, ""}, KeyCase{0, {}, ""}));

// A text that ends after its modifier or names an unknown key gives an empty sequence, never the
// modifier by itself.
TEST(KeyText, ATextGivesBackTheKeyItNames) {
  const struct {
    const char* text;
    QKeySequence sequence;
  } cases[] = {{"Ctrl+X", QKeySequence(Qt::CTRL | Qt::Key_X)},
               {"PgDn", QKeySequence(Qt::Key_PageDown)},
               {"Enter", QKeySequence(Qt::Key_Return)},
               {"Shift+Ctrl+Alt+S", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_S)},
               {"Ctrl+Alt+Right", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right)},
               {"F12", QKeySequence(Qt::Key_F12)},
               {"", QKeySequence()},
               {"Ctrl+", QKeySequence()},
               {"Ctrl+Nothing", QKeySequence()}};
  for (const auto& c : cases)
    EXPECT_EQ(KeyText::KeySequenceOf(QString::fromLatin1(c.text)), c.sequence) << c.text;
}

TEST(KeyText, TheBrowserVolumeAndMediaKeysCarryTheirClassicNumbers) {
  const int inOrder[] = {Qt::Key_Back,       Qt::Key_Forward,   Qt::Key_Refresh,   Qt::Key_Stop,
                         Qt::Key_Search,     Qt::Key_Favorites, Qt::Key_HomePage,  Qt::Key_VolumeMute,
                         Qt::Key_VolumeDown, Qt::Key_VolumeUp,  Qt::Key_MediaNext, Qt::Key_MediaPrevious,
                         Qt::Key_MediaStop};
  // The expected number rises by one per entry, from 166 for Back to 178 for MediaStop, so the
  // order of the array is part of the test.
  int code = 166;
  for (int key : inOrder) {
    EXPECT_EQ(KeyText::VirtualKeyCode(key), code) << key;
    EXPECT_TRUE(KeyText::IsPassThroughKey(key)) << key;
    ++code;
  }
  EXPECT_EQ(KeyText::VirtualKeyCode(Qt::Key_MediaTogglePlayPause), 179);
  EXPECT_FALSE(KeyText::IsPassThroughKey(Qt::Key_MediaTogglePlayPause)) << "play/pause keeps its own text";
  EXPECT_FALSE(KeyText::ShortCutText(Qt::Key_MediaTogglePlayPause, {}).isEmpty());
  // Zero is the answer for a key without such a number, here an ordinary letter.
  EXPECT_EQ(KeyText::VirtualKeyCode(Qt::Key_A), 0);
}

}  // namespace
