/*
 * Builds the cover site's search address and turns its result page into picture addresses, by
 * plain text search rather than HTML parsing. Both directions rest on the site's fixed path
 * patterns.
 */
#include "network/coverfinder/CoverPageScrape.h"

#include <QByteArray>

namespace {

constexpr qsizetype kLinkWindow = 200;

bool staysAsItIs(char32_t character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == '*' || character == '@' || character == '.' ||
         character == '_' || character == '-';
}

}  // namespace

QString UrlEncode(const QString& text) {
  QString encoded;
  encoded.reserve(text.size() * 3);
  // Walking code points keeps a surrogate pair together, so a character beyond U+FFFF becomes its
  // four UTF-8 bytes.
  for (const char32_t character : text.toUcs4()) {
    if (staysAsItIs(character)) {
      encoded += QChar(static_cast<char16_t>(character));
    } else if (character == U' ') {
      encoded += QLatin1Char('+');
    } else {
      // Sites decode percent escapes as UTF-8 bytes; a UTF-16 unit would be read as other characters.
      const QByteArray bytes = QString::fromUcs4(&character, 1).toUtf8();
      // The cast keeps bytes above 0x7F from turning negative, and the width of 2 pads 0x0A to
      // "%0A".
      for (const char byte : bytes)
        encoded += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
  }
  return encoded;
}

QString CoverSearchAddress(const QString& site, const QString& artist, const QString& keywords) {
  return site + QStringLiteral("/search.php?search=") + UrlEncode(artist) + QLatin1Char('+') + UrlEncode(keywords) +
         QStringLiteral("&cat=4&x=0&y=0");
}

QStringList ScrapeFrontCoverAddresses(const QString& page, const QString& site, int limit) {
  QStringList addresses;
  const QString prefix = site + QStringLiteral("/view/0/");
  qsizetype at = page.indexOf(prefix);
  while (at >= 0 && addresses.size() < limit) {
    const QString window = page.mid(at + prefix.size(), kLinkWindow);
    // With the window "123/Some-Front.html>", link is "123/Some-Front", id is "123" and the result
    // ends in "/preview/0/123/big.jpg". Without ".html>" in the window, link stays empty and is
    // skipped.
    const qsizetype end = window.indexOf(QStringLiteral(".html>"));
    const QString link = end >= 0 ? window.left(end) : QString();
    if (link.contains(QStringLiteral("-Front"))) {
      const qsizetype slash = link.indexOf(QLatin1Char('/'));
      const QString id = slash >= 0 ? link.left(slash) : link;
      addresses.append(site + QStringLiteral("/preview/0/") + id + QStringLiteral("/big.jpg"));
    }
    // From the prefix's last character on, as the page is read link by link.
    at = page.indexOf(prefix, at + prefix.size() - 1);
  }
  return addresses;
}
