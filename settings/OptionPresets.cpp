/*
 * Builds three ready-made option sets as pairs of caption and tick and returns them to the caller,
 * applying nothing itself. The values are fixed except for cover rows, which follow CoverRule and
 * so depend on the library's view mode. The sets do not cover the same options: Party and Admin,
 * for example, have no entry for the minimize icon.
 */
#include "settings/OptionPresets.h"

#include "core/OptionCaptions.h"
#include "library/LibraryCategories.h"

using namespace OptionCaption;

namespace OptionPresets {

// False from kSortArtistAlbumCovers up to and including 9, true on either side, so mode 10 gives
// true again. The test relies on the numbering of the view modes: a mode added or moved there
// changes the cover rows of all three presets.
bool CoverRule(int libraryViewMode) { return libraryViewMode < kSortArtistAlbumCovers || libraryViewMode > 9; }

// Keeps the main icon bar but leaves only pause, random selection and volume up/down on it. The
// exit bar, the right-click menu and the settings icon are switched off.
Settings Party(int libraryViewMode) {
  const bool covers = CoverRule(libraryViewMode);
  return {
      {kShowIconBar, true},
      {kShowExitIconBar, false},
      {kShowSettingsIcon, false},
      {kShowPlayNextSongIcon, false},
      {kShowPauseIcon, true},
      {kShowRandomSelect10SongsIcons, true},
      {kShowSearchIcon, false},
      {kShowClearPlaylistIcon, false},
      {kShowPlaylistManagerIcon, false},
      {kShowRadioIcon, false},
      {kShowCdRipperIcon, false},
      {kShowChangeVisualizationIcon, false},
      {kShowChangeVolumeIcon, false},
      {kShowVolumeUpDownIcons, true},
      {kShowHelpIcon, false},
      {kShowExitIcon, false},
      {kShowSleepTimerIcon, false},
      {kShowShutdownWindowsIcon, false},
      {kShowRightClickMenu, false},
      {kEnableDeselectAllMenu, false},
      {kEnableVisualisations, true},
      {kShowCoverImages, covers},
      {kHideMainCoverWhenNotTouched, covers},
      {kFadeBetweenSongs, true},
      {kShowSongPopularity, false},
      {kShowDragZone, false},
      {kShowQueueInformationWhenSelectingSongs, true},
      {kOpenPlaylistManagerOnDoubleClick, false},
  };
}

// Only the search icon and the visualisation zoom are switched off here. The sleep timer and
// shutdown icons have no entry, whereas Party switches them off.
Settings Admin(int libraryViewMode) {
  const bool covers = CoverRule(libraryViewMode);
  return {
      {kShowIconBar, true},
      {kShowExitIconBar, true},
      {kShowSettingsIcon, true},
      {kShowPlayNextSongIcon, true},
      {kShowPauseIcon, true},
      {kShowRandomSelect10SongsIcons, true},
      {kShowSearchIcon, false},
      {kShowClearPlaylistIcon, true},
      {kShowPlaylistManagerIcon, true},
      {kShowRadioIcon, true},
      {kShowCdRipperIcon, true},
      {kShowChangeVisualizationIcon, true},
      {kShowChangeVolumeIcon, true},
      {kShowVolumeUpDownIcons, true},
      {kShowHelpIcon, true},
      {kShowExitIcon, true},
      {kShowRightClickMenu, true},
      {kEnableDeselectAllMenu, true},
      {kZoomVisualisationWhenNotTouched, false},
      {kEnableVisualisations, true},
      {kShowCoverImages, covers},
      {kHideMainCoverWhenNotTouched, covers},
      {kShowCoversInQueue, true},
      {kFadeBetweenSongs, true},
      {kShowSongPopularity, true},
      {kShowSongDetails, true},
      {kShowQueueInformationWhenSelectingSongs, true},
      {kOpenPlaylistManagerOnDoubleClick, true},
  };
}

// Hiding the main cover is fixed to true here, while Party and Admin tie it to the cover rule.
// This set also holds options whose effects in OptionEffects rebuild the library or restart the
// program; those effects return early until the main window reports that it has started.
Settings Standard(int libraryViewMode) {
  const bool covers = CoverRule(libraryViewMode);
  return {
      {kShowIconBar, true},
      {kShowExitIconBar, true},
      {kShowRadioIcon, true},
      {kShowRandomSelect10SongsIcons, true},
      {kShowSearchIcon, false},
      {kShowPlayNextSongIcon, true},
      {kShowClearPlaylistIcon, true},
      {kShowPauseIcon, true},
      {kShowSettingsIcon, true},
      {kShowMinimizeIcon, true},
      {kShowCdRipperIcon, true},
      {kShowPlaylistManagerIcon, true},
      {kShowChangeVisualizationIcon, true},
      {kShowHelpIcon, true},
      {kShowExitIcon, true},
      {kShowSongDetails, true},
      {kShowRightClickMenu, true},
      {kUseId3TagsIfAvailable, true},
      {kEnableDeselectAllMenu, true},
      {kEnableVisualisations, true},
      {kShowCoverImages, covers},
      {kShowNoCoverAvailableCover, covers},
      {kHideMainCoverWhenNotTouched, true},
      {kShowEmbeddedCoverImages, true},
      {kShowCoversInQueue, true},
      {kFadeBetweenSongs, true},
      {kShowSplashScreenDuringStartup, true},
      {kShowClock, true},
      {kUse24HourClock, true},
      {kAutoSelectSubItemsInLibrary, true},
      {kLeftAlignLibrary, true},
      {kSetFirstLetterOnAllWordsToUppercase, true},
      {kShowQueueInformationWhenSelectingSongs, true},
      {kOpenPlaylistManagerOnDoubleClick, false},
      {kCloseFindSongDialogWhenSelectingSong, true},
  };
}

}  // namespace OptionPresets
