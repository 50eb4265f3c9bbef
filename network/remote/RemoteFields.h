#pragma once
// The fields of a remote request (the command word is field 0), read the way
// the commands read them: a field that is missing or no integer throws
// InvalidRemoteRequest.

#include <QString>
#include <QStringList>

class RemoteFields {
 public:
  explicit RemoteFields(QStringList fields) : fields_(std::move(fields)) {}

  const QString& Word() const { return fields_.first(); }
  qsizetype Count() const { return fields_.size(); }
  const QString& At(qsizetype index) const;
  // The last field after the word: the path of the song commands.
  const QString& Last() const { return At(fields_.size() - 1 < 1 ? 1 : fields_.size() - 1); }
  int Integer(qsizetype index) const;
  int Integer(qsizetype index, int absent) const;

 private:
  QStringList fields_;
};
