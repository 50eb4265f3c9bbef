#pragma once
// The tag editor: the artist, album, title, track, genre and year of one
// song, or the fields all songs of the song list share. The fields show the
// file's own tag texts; OK writes them into the file as typed and into the
// song, which keeps its display form, and has the song filed again.
// Only OK counts: Esc, the close button, Cancel, a click on the background and
// the window manager's close all cancel.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

#include "controls/BackgroundClick.h"
#include "core/TSong.h"

namespace Ui {
class TTagEditorForm;
}

class TagEditorPartner;
class FormTexts;
class TWindowMagnet;

class TTagEditorForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 390;
  static constexpr int kHeight = 290;

  explicit TTagEditorForm(QWidget* owner = nullptr);
  ~TTagEditorForm() override;

  // Not owned; null: layout 7 and no filing again.
  void SetPartner(TagEditorPartner* partner);

  // Fills the dialog from the song (one song, or one of several), makes it
  // the target and shows the dialog modally; returns when it has closed.
  void SetSong(const TSongPtr& song, bool single);
  // Another target for the OK that follows; nothing shown.
  void SetTargetSong(const TSongPtr& song);
  // OK: the fields into the target song and its file, then the song filed
  // again. False when the file did not take them (logged); song unchanged.
  bool StoreTagsButtonClick();
  // Cancel, the close button and the background.
  void SpeedButton2Click();
  // True unless the last showing was closed by OK.
  bool Cancelled() const { return cancelled_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing passes here.
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The browse layout (partner's, else 7).
  int sortMode() const;
  int genreIndex(const QString& genre) const;
  // Selects the song's genre; one the list lacks gets a row of its own, in
  // its alphabetical place, for this showing only.
  void showGenre(const QString& genre);
  // Closes up the rows around those hidden.
  void placeRows();

  std::unique_ptr<Ui::TTagEditorForm> ui_;
  TagEditorPartner* partner_ = nullptr;
  TWindowMagnet* magnet_ = nullptr;
  std::unique_ptr<FormTexts> captions_;
  TSongPtr target_;
  QString shownTrack_;
  bool singleSong_ = true;
  bool cancelled_ = false;
  QWidget* focusField_ = nullptr;
  // The row showing a genre the list lacks; -1 when there is none.
  int ownGenreRow_ = -1;
  // Where the window stood when the background was pressed: unmoved at the release, it was a click.
  BackgroundClick background_{*this};
};
