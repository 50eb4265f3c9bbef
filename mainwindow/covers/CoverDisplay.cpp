#include "mainwindow/covers/CoverDisplay.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/covers/CoverDisplayTargets.h"

namespace {

// The step the square on the second monitor grows by.
constexpr int kCoverStep = 240;

// The second-monitor options count only where a second monitor exists.
bool onAndEnabled(const QString& option) {
  return OptionFlags::isPropertyOn(option) && OptionFlags::isPropertyEnabled(option);
}

bool hasCdg(const TSongPtr& song) { return song && song->HasCdg(); }
bool isVideo(const TSongPtr& song) { return song && song->IsVideo(); }

}  // namespace

QRect CoverDisplay::SquareOn(const QRect& monitor) {
  const int side = (monitor.height() / kCoverStep) * kCoverStep;
  return QRect(monitor.left() + (monitor.width() - side) / 2, monitor.top() + (monitor.height() - side) / 2,
               side, side);
}

void CoverDisplay::DisplayCover(const TSongPtr& song, CoverWindowKind which) {
  if (!OptionFlags::isPropertyOn(OptionCaption::kShowCoverImages)) return;
  bool shown = false;
  if (targets_.MainWindowVisible()) {
    if (song) {
      // A song without a cover leaves the window's previous picture.
      const QImage cover = targets_.CoverOf(song);
      if (!cover.isNull()) targets_.ShowPicture(which, cover);
    }
    shown = true;
  }
  if (TakenBySecondMonitorUse(song, which)) shown = false;
  if (!shown) {
    targets_.Park(which);
    return;
  }
  const bool plainSong = !hasCdg(song) && !isVideo(song);
  const std::optional<QRect> monitor = targets_.SecondaryMonitor();
  if (which == CoverWindowKind::NowPlaying) {
    if (monitor && plainSong && onAndEnabled(OptionCaption::kShowPlayingCoverOnSecondaryMonitor)) {
      targets_.Place(which, SquareOn(*monitor));
    } else {
      targets_.Park(which);
    }
    return;
  }
  if (monitor && plainSong && onAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor)) {
    targets_.Place(which, SquareOn(*monitor));
  } else {
    targets_.Place(which, targets_.LargeCoverOnScreen());
  }
}

// A video or a karaoke song that has the second monitor, or the radio panel
// over the lists, leaves no place for the cover.
bool CoverDisplay::TakenBySecondMonitorUse(const TSongPtr& song, CoverWindowKind which) const {
  const bool coversOnSecondary = onAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor);
  if (targets_.PlayingVideo() && coversOnSecondary &&
      onAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor))
    return true;
  if (hasCdg(song) && coversOnSecondary && onAndEnabled(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor))
    return true;
  return which == CoverWindowKind::Browse && targets_.RadioPanelVisible();
}
