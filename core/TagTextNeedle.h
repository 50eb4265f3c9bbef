#pragma once
// A typed search text made ready to be looked for, ignoring case, in the
// UTF-8 texts of songs: the same answer as QString::contains with
// Qt::CaseInsensitive on the decoded text, without decoding the texts most
// tags are. An ASCII text in an ASCII tag is compared byte by byte; anything
// else (a letter outside ASCII in either, whose case folding may land on an
// ASCII letter, as the Kelvin sign does on "k") is decoded and asked of Qt.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class TagTextNeedle {
 public:
  explicit TagTextNeedle(const QString& text);

  const QString& Text() const { return text_; }
  // Whether the UTF-8 text holds the needle, ignoring case.
  bool FoundIn(QByteArrayView utf8) const;
  // The same answer where it is had without decoding (an ASCII needle in an
  // ASCII text); none where the text must be decoded to tell.
  std::optional<bool> QuickAnswer(QByteArrayView utf8) const;

 private:
  bool FoundInAscii(QByteArrayView ascii) const;

  QString text_;
  // The needle's bytes in lower case; empty unless the needle is non-empty ASCII.
  QByteArray asciiLower_;
};
