/*
 * Decides for a song whether a cover window is parked, put on the second monitor or shown at the
 * large-cover place. DisplayCover refreshes the picture first, lets TakenBySecondMonitorUse
 * overrule the showing, then chooses the place by window kind. Options are read afresh on each
 * call, and windows are touched only through targets_.
 */
#include "mainwindow/covers/CoverDisplay.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/covers/CoverDisplayTargets.h"
#include "settings/OptionEffects.h"

namespace {

bool hasCdg(const TSongPtr& song) { return song && song->HasCdg(); }
bool isVideo(const TSongPtr& song) { return song && song->IsVideo(); }

}  // namespace

void CoverDisplay::DisplayCover(const TSongPtr& song, CoverWindowKind which) {
  // With the option off the windows are left as they are, not parked.
  if (!OptionFlags::isPropertyOn(OptionCaption::kShowCoverImages)) return;
  bool shown = false;
  if (targets_.MainWindowVisible()) {
    if (song) {
      // A song without a cover leaves the window's previous picture.
      const QImage cover = targets_.CoverOf(song);
      if (!cover.isNull()) targets_.ShowPicture(which, cover);
    }
    // Holds without a song too: a null song counts as plain below, so the window can still be
    // placed with its previous picture.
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
    if (monitor && plainSong && OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowPlayingCoverOnSecondaryMonitor)) {
      targets_.Place(which, OptionEffects::CoverPlayingRect(*monitor));
    } else {
      // This kind has no place on the main screen, unlike the browse cover, which falls back to
      // the large-cover rectangle.
      targets_.Park(which);
    }
    return;
  }
  if (monitor && plainSong && OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor)) {
    targets_.Place(which, OptionEffects::CoverPlayingRect(*monitor));
  } else {
    targets_.Place(which, targets_.LargeCoverOnScreen());
  }
}

// A video or a karaoke song that has the second monitor, or the radio panel
// over the lists, leaves no place for the cover.
bool CoverDisplay::TakenBySecondMonitorUse(const TSongPtr& song, CoverWindowKind which) const {
  const bool coversOnSecondary = OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor);
  // Asks what is playing, not what song is: browsing a plain track during a video also parks its
  // cover. The karaoke test below looks at song itself.
  if (targets_.PlayingVideo() && coversOnSecondary &&
      OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor))
    return true;
  if (hasCdg(song) && coversOnSecondary && OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor))
    return true;
  return which == CoverWindowKind::Browse && targets_.RadioPanelVisible();
}
