#pragma once
// The web cover search: finds album pictures on the web for a song.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <QImage>

class TCoverFinderForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCoverFinderForm(QWidget* owner = nullptr);
  ~TCoverFinderForm() override;

  // Searches pictures for the artist and keywords and lets the operator choose one.
  // The web search is not there yet: nothing is shown and nothing is chosen.
  void FindCover(const QString& artist, const QString& keywords);
  // The picture chosen by the last search; null when none was chosen.
  QImage GetSelectedCover() const { return selectedCover_; }

 private:
  QImage selectedCover_;
};
