#pragma once
// The display form of titles, artists, albums and the category names songs are
// filed under: a leading "the " moves to the end as ", The", so "The Lamps" is
// filed beside "Lamps" and a row name agrees with the artist field of its songs.

#include <QByteArrayView>
#include <QString>

// The option "____Set first letter on all words to uppercase" as the display
// names use it. It changes only here: the library import sets it from the
// option before it creates any song, and the option's effect when the option
// changes; FormatDisplayName(text) reads it from any thread.
void SetFirstLetterToUppercase(bool on);
bool FirstLetterToUppercase();

// Sets the value from its option and returns it.
bool ReadFirstLetterToUppercaseOption();

// The display form under the current choice.
QString FormatDisplayName(const QString& text);

// The display form with the capitalisation choice given: on, the first letter
// of every word (after a blank or "(") becomes upper case when it is a to z and
// the text keeps its blanks; off, the text is trimmed of blanks and control
// characters.
QString FormatDisplayName(const QString& text, bool firstLetterToUppercase);

// The same display form for a text in UTF-8, without decoding it: the rules
// look only at ASCII characters, which UTF-8 keeps as single bytes. Writes the
// result to out, which must have room for text.size() + 1 bytes, and returns
// its size.
qsizetype FormatDisplayNameUtf8(QByteArrayView text, bool firstLetterToUppercase, char* out);
