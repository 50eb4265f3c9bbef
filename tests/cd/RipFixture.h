#pragma once
// A shown ripper on a generated disc of tones, filing into one library root through the
// partner double, with helpers to name the rows, tick them, run the rip tick by tick and
// listen to what was written.

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <vector>

#include "controls/TImagePanel.h"
#include "network/ripper/RipProcess.h"
#include "network/ripper/TrackPreview.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/cd/CdDrives.h"
#include "tests/cd/RipFixtureAudio.h"
#include "tests/cd/RipperFixture.h"
#include "tests/cd/RipperPartnerDouble.h"

class RipFixture : public RipperFixture {
 protected:
  static constexpr int kTrackSeconds = 2;

  // Shows the ripper on a disc of count tone tracks (dataTrack from 1: a data track) and names
  // it: rows "01. Intro", "02. Track 2", …, artist "Artist", album "Album".
  TRipperForm& showDisc(int count, int dataTrack = 0) {
    image = cueimage::writeToneDisc(data.file(QStringLiteral("disc")), count, kTrackSeconds, dataTrack);
    root = data.file(QStringLiteral("root"));
    partner.roots = {root};
    TRipperForm& form = makeRipper({image});
    form.SetPartner(&partner);
    form.show();
    EXPECT_TRUE(lookupEnds());
    EXPECT_EQ(rows().size(), count);
    auto* list = field<QListWidget>("tracksListBox");
    for (int row = 0; row < list->count(); ++row)
      list->item(row)->setText(row == 0 ? QStringLiteral("01. Intro")
                                        : QStringLiteral("%1. Track %2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(row + 1));
    field<QLineEdit>("Artist")->setText(QStringLiteral("Artist"));
    field<QLineEdit>("Album")->setText(QStringLiteral("Album"));
    field<QComboBox>("GenreComboBox")->setCurrentText(QStringLiteral("Rock"));
    field<QLineEdit>("Year")->setText(QStringLiteral("2004"));
    // The form's own timer stays off: the test steps the ticks.
    form.RipTimer().stop();
    return form;
  }
  void tickOnly(std::initializer_list<int> tracks) {
    auto* list = field<QListWidget>("tracksListBox");
    for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(Qt::Unchecked);
    for (int track : tracks) list->item(track - 1)->setCheckState(Qt::Checked);
  }
  RipProcess& rip() { return ripper->Rip(); }
  bool busy() { return rip().IsRipping() || rip().CurrentTrack() >= 0; }
  // Ticks until the rip is idle again, or stop() says so; false when that took too many ticks.
  template <class Stop>
  bool tickUntil(Stop stop) {
    for (int tick = 0; tick < 100000; ++tick) {
      if (stop()) return true;
      rip().RipTimerTimer();
    }
    return false;
  }
  bool ripToTheEnd() {
    return tickUntil([this] { return !busy(); });
  }
  QString album() const { return root + QStringLiteral("/Artist/Album"); }
  QString albumFile(const QString& name) const { return album() + QLatin1Char('/') + name; }
  QStringList albumFiles() const { return QDir(album()).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name); }
  QByteArray libraryFile() const { return readFileBytes(data.file(QStringLiteral("Library.db"))); }
  int drive() const { return field<QComboBox>("drivesComboBox")->currentIndex(); }

  RipperPartnerDouble partner;
  QString image;
  QString root;
};
