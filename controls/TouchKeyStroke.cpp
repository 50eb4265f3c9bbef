/*
 * Turns what a touch key sends into a Qt key code with its text and modifiers, starting from a
 * text, a layout file's key code or a special key. Key codes for editing and arrow keys are passed
 * on to the special-key table, so both routes give the same stroke. No state is kept between
 * calls, and input without a stroke comes back with Key 0.
 */
#include "controls/TouchKeyStroke.h"

#include "controls/TouchKey.h"

namespace {

TouchKeyStroke stroke(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = {}) {
  TouchKeyStroke s;
  s.Key = key;
  s.Text = text;
  s.Modifiers = modifiers;
  return s;
}

}  // namespace

TouchKeyStroke TouchKeyStroke::ForText(const QString& text) {
  if (text.isEmpty()) return {};
  // Read as a whole code point, so a surrogate pair is not split. Only this first character picks
  // the key; all of text is still typed.
  const char32_t first = text.toUcs4().value(0);
  // Upper-casing can give more than one unit: "ß" becomes "SS" and ends as Key_unknown, while "é"
  // gives 0xC9. Key_unknown is not 0, so such a stroke is not empty and still carries its text.
  const QString upper = QString::fromUcs4(&first, 1).toUpper();
  // Qt numbers the keys of Latin characters by their upper-case code point.
  const int key = upper.size() == 1 && upper[0].unicode() >= 0x20 ? upper[0].unicode() : int(Qt::Key_unknown);
  return stroke(key, text);
}

TouchKeyStroke TouchKeyStroke::ForKeyValue(int keyValue, bool upperCase) {
  switch (keyValue) {
    case 8:
      return ForSpecial(TouchKey::Backspace);
    case 9:
      return ForSpecial(TouchKey::Tab);
    case 13:
      return ForSpecial(TouchKey::Return);
    case 32:
      return ForSpecial(TouchKey::Space);
    case 37:
      return ForSpecial(TouchKey::Left);
    case 38:
      return ForSpecial(TouchKey::Up);
    case 39:
      return ForSpecial(TouchKey::Right);
    case 40:
      return ForSpecial(TouchKey::Down);
    default:
      break;
  }
  // Qt numbers its digit and letter keys by the same codes, so keyValue serves as the key
  // unchanged.
  if (keyValue >= '0' && keyValue <= '9') return stroke(keyValue, QString(QChar(keyValue)));
  if (keyValue >= 'A' && keyValue <= 'Z') {
    const QChar letter(keyValue);
    // Case changes the text alone: 65 gives key 65 with "A" or "a", and no Shift modifier is set
    // either way.
    return stroke(keyValue, QString(upperCase ? letter : letter.toLower()));
  }
  // kNoKeyValue (-1) ends here too.
  return {};
}

TouchKeyStroke TouchKeyStroke::ForSpecial(int special) {
  switch (special) {
    case TouchKey::Alt:
      return stroke(Qt::Key_Alt);
    case TouchKey::Ctrl:
      return stroke(Qt::Key_Control);
    case TouchKey::NumLock:
      return stroke(Qt::Key_NumLock);
    case TouchKey::ScrollLock:
      return stroke(Qt::Key_ScrollLock);
    case TouchKey::Return:
      return stroke(Qt::Key_Return, QStringLiteral("\r"));
    case TouchKey::NumAdd:
      // Qt has no key codes of its own for the keypad's operators; the modifier is what tells them
      // from the same characters elsewhere.
      return stroke(Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    case TouchKey::NumDivide:
      return stroke(Qt::Key_Slash, QStringLiteral("/"), Qt::KeypadModifier);
    case TouchKey::NumDecimal:
      return stroke(Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    case TouchKey::NumSubtract:
      return stroke(Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
    case TouchKey::NumMultiply:
      return stroke(Qt::Key_Asterisk, QStringLiteral("*"), Qt::KeypadModifier);
    case TouchKey::Tab:
      return stroke(Qt::Key_Tab, QStringLiteral("\t"));
    case TouchKey::Windows:
      return stroke(Qt::Key_Meta);
    case TouchKey::Application:
      return stroke(Qt::Key_Menu);
    case TouchKey::Backspace:
      return stroke(Qt::Key_Backspace, QStringLiteral("\b"));
    case TouchKey::Space:
      return stroke(Qt::Key_Space, QStringLiteral(" "));
    case TouchKey::Left:
      return stroke(Qt::Key_Left);
    case TouchKey::Right:
      return stroke(Qt::Key_Right);
    case TouchKey::Up:
      return stroke(Qt::Key_Up);
    case TouchKey::Down:
      return stroke(Qt::Key_Down);
    case TouchKey::PageDown:
      return stroke(Qt::Key_PageDown);
    case TouchKey::PageUp:
      return stroke(Qt::Key_PageUp);
    case TouchKey::Home:
      return stroke(Qt::Key_Home);
    case TouchKey::End:
      return stroke(Qt::Key_End);
    // Numbers outside the enum land here as well.
    default:
      return {};
  }
}
