#pragma once
// An ini document held in memory. Sections and keys are found ignoring case
// and keep their spelling and order; values are raw text. Serves the settings
// file, language files, skin layouts, font files and every other ini file.

#include <QFileDevice>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/text/TextCodec.h"

class IniDocument {
 public:
  // What a read found wrong with the text, worst first. KeysBeforeSection:
  // lines before the first section header, kept under the section "".
  // Junk: control characters or lines that are no key, section or comment.
  enum class Damage { None, KeysBeforeSection, Junk };

  // Reads the file when it is a regular file of at most maxBytes; a missing,
  // refused or unreadable file gives an empty document and false, and for one
  // that exists but was not read loadRefusal() says why in a log line.
  bool load(const QString& path, qint64 maxBytes);
  const QString& loadRefusal() const { return loadRefusal_; }
  // Decodes the bytes of a file (see TextCodec) and parses them.
  void read(const QByteArray& bytes);
  // Lines end at CR LF, LF or CR (see TextLines).
  void parse(const QString& text);
  // What the last read or parse found; None for a document built in memory.
  Damage damage() const { return damage_; }
  // The first line (from 1) that made the document Junk; 0 when it is not.
  int junkLine() const { return junkLine_; }
  // Writes atomically (temporary file + rename), UTF-8 with a byte-order mark
  // unless the document's encoding says plain UTF-8. Returns false on failure,
  // with the old file kept and reason (when given) saying why.
  // permissions, when given, become the file's mode.
  bool save(const QString& path, QFileDevice::Permissions permissions = {}, QString* reason = nullptr) const;
  QString toText() const;
  // The bytes save writes.
  QByteArray fileBytes() const;

  // The encoding the file had when loaded (Windows-1252 for a missing file,
  // so that a new file counts as one still to be converted).
  TextEncoding encoding() const { return encoding_; }
  void setEncoding(TextEncoding encoding) { encoding_ = encoding; }

  bool hasSection(const QString& section) const;
  bool hasKey(const QString& section, const QString& key) const;
  QStringList sections() const;
  QStringList keys(const QString& section) const;
  std::optional<QString> value(const QString& section, const QString& key) const;

  QString readString(const QString& section, const QString& key, const QString& def) const;
  int readInteger(const QString& section, const QString& key, int def) const;
  bool readBool(const QString& section, const QString& key, bool def) const;
  double readFloat(const QString& section, const QString& key, double def) const;

  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);
  void writeFloat(const QString& section, const QString& key, double value);

  void eraseSection(const QString& section);
  void deleteKey(const QString& section, const QString& key);
  void clear();

  // Text forms of the file: decimal or "0x"/"$" hexadecimal integers; floats
  // with "." or "," read, written with "." and up to 15 significant digits.
  static std::optional<int> parseInteger(const QString& text);
  static std::optional<double> parseFloat(const QString& text);
  static QString formatFloat(double value);

 private:
  struct Section {
    QString name;
    std::vector<std::pair<QString, QString>> entries;
    QHash<QString, int> keyIndex;  // folded key -> index in entries
  };
  static QString fold(const QString& name) { return name.toLower(); }
  const Section* findSection(const QString& section) const;
  Section& sectionForWrite(const QString& section);

  std::vector<Section> sections_;
  QHash<QString, int> sectionIndex_;  // folded name -> index in sections_
  TextEncoding encoding_ = TextEncoding::Windows1252;
  QString loadRefusal_;
  Damage damage_ = Damage::None;
  int junkLine_ = 0;
};
