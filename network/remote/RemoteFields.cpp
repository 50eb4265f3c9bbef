/*
 * Gives the commands checked access to a request's fields, so a handler can read them without
 * testing for itself.
 */
#include "network/remote/RemoteFields.h"

#include "network/remote/InvalidRemoteRequest.h"

const QString& RemoteFields::At(qsizetype index) const {
  if (index < 0 || index >= fields_.size())
    throw InvalidRemoteRequest("field " + std::to_string(index) + " missing");
  return fields_[index];
}

int RemoteFields::Integer(qsizetype index) const {
  bool ok = false;
  const int value = At(index).toInt(&ok);
  if (!ok) throw InvalidRemoteRequest("field " + std::to_string(index) + " is no integer");
  return value;
}

// The default covers only a field past the end; one that is present but no integer still throws.
int RemoteFields::Integer(qsizetype index, int absent) const {
  return index < fields_.size() ? Integer(index) : absent;
}
