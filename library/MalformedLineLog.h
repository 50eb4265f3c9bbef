#pragma once
// Keeps a damaged file from flooding the memory log: the first lines of
// complaint are logged, the rest only counted and summed up in one line, so
// the start-up lines at the head of the log survive.

#include <QString>

class MalformedLineLog {
 public:
  static constexpr int kLoggedLines = 20;

  // prefix starts the closing line, e.g. "ImportLibrary".
  explicit MalformedLineLog(QString prefix);

  // Logs text as an error while fewer than kLoggedLines were logged.
  void Report(const QString& text);
  // Logs "<prefix>: … and N more malformed lines" when lines were held back.
  void Close();
  int Count() const { return count_; }

 private:
  QString prefix_;
  int count_ = 0;
};
