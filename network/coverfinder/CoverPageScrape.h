#pragma once
// How the cover finder talks to the cover-art site: the search value of a
// text, and the front-cover picture addresses scraped from a result page.

#include <QString>
#include <QStringList>

// The search form of text: letters, digits and "*@._-" stay, a space becomes
// "+", every other character becomes its UTF-8 bytes as "%XX" ("é" -> "%C3%A9").
QString UrlEncode(const QString& text);

// The result page's address for an artist and keywords at site.
QString CoverSearchAddress(const QString& site, const QString& artist, const QString& keywords);

// At most limit picture addresses, in page order: each link after
// site + "/view/0/" whose text up to ".html>" (within 200 characters) holds
// "-Front" gives site + "/preview/0/" + <text up to its first "/"> + "/big.jpg".
QStringList ScrapeFrontCoverAddresses(const QString& page, const QString& site, int limit);
