#include "core/DisplayNames.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"

std::atomic<bool> setFirstLetterToUppercase{false};

namespace {

bool isAsciiLower(QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; }

// Blanks and control characters, as a trim of the player's texts removes them.
bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

QString trimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size() - 1;
  while (first <= last && isBlankOrControl(text.at(first))) ++first;
  while (last >= first && isBlankOrControl(text.at(last))) --last;
  return text.mid(first, last - first + 1);
}

QString moveLeadingThe(const QString& text) {
  if (QStringView(text).left(4).compare(u"the ", Qt::CaseInsensitive) == 0) {
    return text.mid(4) + QStringLiteral(", The");
  }
  return text;
}

}  // namespace

bool ReadFirstLetterToUppercaseOption() {
  const bool on = OptionFlags::isPropertyOn(OptionCaption::kSetFirstLetterOnAllWordsToUppercase);
  setFirstLetterToUppercase = on;
  return on;
}

QString FormatDisplayName(const QString& text) {
  return FormatDisplayName(text, setFirstLetterToUppercase.load(std::memory_order_relaxed));
}

QString FormatDisplayName(const QString& text, bool firstLetterToUppercase) {
  if (!firstLetterToUppercase) return moveLeadingThe(trimBlanks(text));

  QString result = text;
  if (!result.isEmpty() && isAsciiLower(result.at(0))) result[0] = result.at(0).toUpper();
  for (qsizetype i = 0; i + 1 < result.size(); ++i) {
    const QChar c = result.at(i);
    if ((c == u' ' || c == u'(') && isAsciiLower(result.at(i + 1))) {
      result[i + 1] = result.at(i + 1).toUpper();
      ++i;
    }
  }
  return moveLeadingThe(result);
}
