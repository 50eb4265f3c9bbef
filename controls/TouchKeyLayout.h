#pragma once
// The keys of the touch keyboard in the keyboard's own pixels, with the
// reading and writing of its ini file (sections [Keys], [Key0]..[Key<n-1>]
// and [KeyBoard]) and the two layouts built into the player.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "controls/TouchKey.h"

class IniDocument;

class TouchKeyLayout {
 public:
  // A file may ask for more; the rest are not read.
  static constexpr int kMaxKeys = 500;
  // The built-in layouts: 800 x 300 pixels, rows of 54 x 59 pixel keys.
  static constexpr int kDesignedWidth = 800;
  static constexpr int kDesignedHeight = 300;
  static constexpr int kKeyWidth = 54;
  static constexpr int kKeyHeight = 59;

  TouchKeyLayout() = default;
  TouchKeyLayout(QSize size, std::vector<TouchKey> keys);

  // US QWERTY with æ ø å, arrow keys and a two-row Enter; written where a
  // layout file is missing and used where one is broken.
  static TouchKeyLayout Designed();
  // The password windows' layout: Shift at both ends instead of Up and Down,
  // and accented letters on E, Y, U, I, O, A, C and N.
  static TouchKeyLayout Password();

  // The layout of a file's ini text; empty when it cannot make a keyboard
  // (no keys, a keyboard size that is not positive), with reason saying why.
  // What was cut to fit (the key count, keys outside the keyboard) is added
  // to notes, one line each.
  static std::optional<TouchKeyLayout> Read(const IniDocument& ini, QString* reason, QStringList* notes);
  void Write(IniDocument& ini) const;

  // The layout of the file at path, the designed one written there first when
  // no such file exists. Refusals, broken files and cuts are logged; a file
  // that gives no keyboard gives the designed layout.
  static TouchKeyLayout LoadFile(const QString& path);

  // The size the positions are given in.
  QSize Size() const { return size_; }
  const std::vector<TouchKey>& Keys() const { return keys_; }
  bool IsEmpty() const { return keys_.empty(); }
  // key's rectangle on a keyboard of size target (truncated toward zero).
  QRect ScaledRect(const TouchKey& key, QSize target) const;

  bool operator==(const TouchKeyLayout&) const = default;

 private:
  QSize size_;
  std::vector<TouchKey> keys_;
};
