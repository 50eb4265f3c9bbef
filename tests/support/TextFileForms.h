#pragma once
// One text in every form a text file reaches the player in: each line end
// (CR LF, LF, CR alone) in UTF-8 without and with its byte-order mark and in
// UTF-16 little and big endian with theirs. Readers must take them all alike.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TextFileForm {
  QByteArray name;
  QByteArray bytes;
};

inline QByteArray Utf16WithBom(const QString& text, bool bigEndian) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8);
    const char low = char(c.unicode() & 0xFF);
    bytes +=
        bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
  }
  return bytes;
}

// The lines, each followed by the line end, in every form.
inline QList<TextFileForm> TextFileForms(const QStringList& lines) {
  const struct {
    const char* name;
    QString end;
  } ends[] = {{"CR LF", QStringLiteral("\r\n")}, {"LF", QStringLiteral("\n")}, {"CR", QStringLiteral("\r")}};
  QList<TextFileForm> forms;
  for (const auto& end : ends) {
    const QString text = lines.join(end.end) + end.end;
    const QByteArray name(end.name);
    forms.append({name + ", UTF-8", text.toUtf8()});
    forms.append({name + ", UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()});
    forms.append({name + ", UTF-16 LE with BOM", Utf16WithBom(text, false)});
    forms.append({name + ", UTF-16 BE with BOM", Utf16WithBom(text, true)});
  }
  return forms;
}

// The lines as UTF-16 little endian without a byte-order mark: text no reader can tell from binary.
inline QByteArray Utf16WithoutBom(const QStringList& lines) {
  return Utf16WithBom(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), false).mid(2);
}
