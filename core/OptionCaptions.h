/*
 * Holds the option captions as shared constants, so that lookups take each key from one place. The
 * text is what counts: renaming a constant touches no stored setting, while a changed caption is a
 * different key. The options come first, with four or eight underscores, then the header rows,
 * which have none. Being inline, each constant is a single object for all the files that include
 * it.
 */
#pragma once
// The captions that name the player's on/off options. An option is found by
// its English caption; the leading underscores give its level in the settings
// dialog's option list (four: an option, eight: an option depending on the one
// above). The spellings are part of the stored settings and the language files:
// never correct them, or existing settings and translations stop matching.

#include <QString>

namespace OptionCaption {

// By the level rule, the eight-underscore captions that follow, down to kShowVolumeUpDownIcons,
// depend on this one.
inline const QString kShowIconBar = QStringLiteral("____Show Icon Bar");
// The underscores are part of the key: with four of the eight removed this would be another text
// at another level, and a lookup would miss its row.
inline const QString kShowSettingsIcon = QStringLiteral("________Show Settings icon");
inline const QString kShowPlayNextSongIcon = QStringLiteral("________Show Play next song icon");
inline const QString kShowPauseIcon = QStringLiteral("________Show Pause icon");
// The 10 is fixed text and not filled in from a value, so the key does not follow the number of
// songs picked.
inline const QString kShowRandomSelect10SongsIcons =
    QStringLiteral("________Show Random select 10 songs icons");
inline const QString kShowSearchIcon = QStringLiteral("________Show Search icon");
inline const QString kShowClearPlaylistIcon = QStringLiteral("________Show Clear Playlist icon");
inline const QString kShowPlaylistManagerIcon = QStringLiteral("________Show Playlist Manager icon");
inline const QString kShowRadioIcon = QStringLiteral("________Show Radio icon");
inline const QString kShowCdRipperIcon = QStringLiteral("________Show CD-Ripper icon");
// Spelled with a z here, but with an s in kEnableVisualisations and its neighbours. Ignoring case
// does not bridge the two, so each keeps its own spelling.
inline const QString kShowChangeVisualizationIcon = QStringLiteral("________Show Change visualization icon");
inline const QString kShowChangeVolumeIcon = QStringLiteral("________Show Change volume icon");
inline const QString kShowVolumeUpDownIcons = QStringLiteral("________Show Volume Up/Down icons");
// Starts a second group: the eight-underscore captions from kShowHelpIcon to
// kShowShutdownWindowsIcon depend on this one, not on kShowIconBar.
inline const QString kShowExitIconBar = QStringLiteral("____Show Exit Icon Bar");
inline const QString kShowHelpIcon = QStringLiteral("________Show Help icon");
inline const QString kShowMinimizeIcon = QStringLiteral("________Show Minimize icon");
inline const QString kShowExitIcon = QStringLiteral("________Show Exit icon");
inline const QString kShowSleepTimerIcon = QStringLiteral("________Show Sleep timer icon");
// The option list spells this row "Windows"; lookups ignore case.
inline const QString kShowShutdownWindowsIcon = QStringLiteral("________Show Shutdown windows icon");
inline const QString kShowRightClickMenu = QStringLiteral("____Show Right-click menu");
inline const QString kEnableDeselectAllMenu =
    QStringLiteral("____Enable '(De)Select all' menu in Library listbox");
// This and kChooseFromPlaylistIfQueueIsEmpty end alike but are separate options of the same level,
// so both can be on at once; nothing in the captions says which goes first.
inline const QString kRandomPlayIfQueueIsEmpty = QStringLiteral("____Random play, if queue is empty");
// The 70% is fixed text. A % followed by a blank is no place marker for QString::arg, so the
// caption passes through it unchanged.
inline const QString kRandomBetweenMostPlayed =
    QStringLiteral("____Random between the 70% most played songs");
inline const QString kChooseFromPlaylistIfQueueIsEmpty =
    QStringLiteral("____Choose from playlist, if queue is empty");
inline const QString kRandomBetweenAlbums = QStringLiteral("____Random between albums");
inline const QString kRandomBetweenVideosOnly = QStringLiteral("____Random between videos only");
inline const QString kOnlySelectFromChosenCategory = QStringLiteral("____Only select from chosen category");
// The cover options after this one have four underscores as well, so their level does not make
// them depend on it; code that needs both has to test both.
inline const QString kShowCoverImages = QStringLiteral("____Show cover images");
inline const QString kShowNoCoverAvailableCover = QStringLiteral("____Show 'No cover available' cover");
inline const QString kHideMainCoverWhenNotTouched =
    QStringLiteral("____Hide main cover image when not touched");
inline const QString kShowEmbeddedCoverImages = QStringLiteral("____Show embedded cover images");
inline const QString kShowCoversInQueue = QStringLiteral("____Show covers in queue");
inline const QString kEnableVisualisations = QStringLiteral("____Enable visualisations");
inline const QString kZoomVisualisationWhenNotTouched =
    QStringLiteral("____Zoom visualisation when not touched");
// The secondary monitor captions are all of level four: each is an option of its own, not a detail
// of another.
inline const QString kShowFullScreenVideoOnSecondaryMonitor =
    QStringLiteral("____Show full screen video on secondary monitor");
// The warning in brackets is part of the key, though the constant's name leaves it out.
inline const QString kShowFullScreenVisualisationOnSecondaryMonitor =
    QStringLiteral("____Show full screen visualisation on secondary monitor (CPU Usage!)");
inline const QString kShowKaraokeWindowOnSecondaryMonitor =
    QStringLiteral("____Show karaoke window on secondary monitor");
inline const QString kShowCoverImagesOnSecondaryMonitor =
    QStringLiteral("____Show cover images on secondary monitor");
inline const QString kShowPlayingCoverOnSecondaryMonitor =
    QStringLiteral("____Show playing cover on secondary monitor");
// The key reads "applicaton", unlike the constant's name; the stored text decides, so it stays.
inline const QString kLockMouseCursorInsideTheApplication =
    QStringLiteral("____Lock mouse cursor inside the applicaton");
inline const QString kShowSongPopularity = QStringLiteral("____Show song popularity");
// The bracketed words count too: a lookup by "____Show song details" alone would not match.
inline const QString kShowSongDetails = QStringLiteral("____Show song details (Rating and duration)");
inline const QString kShowAndSortByTrackNumbers = QStringLiteral("____Show and sort by track numbers");
inline const QString kAutoSelectSubItemsInLibrary = QStringLiteral("____Auto select sub-items in library");
inline const QString kSingleClickToAddSongToQueue = QStringLiteral("____Single click to add song to queue");
inline const QString kShowAllSongsWhenSelectingCategory =
    QStringLiteral("____Show all songs when selecting a category");
inline const QString kSetFirstLetterOnAllWordsToUppercase =
    QStringLiteral("____Set first letter on all words to uppercase");
inline const QString kLeftAlignLibrary = QStringLiteral("____Left align library");
inline const QString kShowQueueInformationWhenSelectingSongs =
    QStringLiteral("____Show queue information when selecting songs");
inline const QString kAllowDuplicatesInQueue = QStringLiteral("____Allow duplicates in queue");
inline const QString kUseCompactQueueView = QStringLiteral("____Use compact queue view");
inline const QString kAlwaysScroll = QStringLiteral("____Always scroll");
inline const QString kEnableCreditMode = QStringLiteral("____Enable credit mode (Coin interface)");
inline const QString kOpenPlaylistManagerOnDoubleClick =
    QStringLiteral("____Open Playlist Manager on double-click");
// The password options share their opening words, so only the whole caption tells them apart; a
// search by prefix would mix up settings, shortcuts and exit.
inline const QString kPasswordProtectSettings = QStringLiteral("____Password protect settings");
inline const QString kPasswordProtectShortcuts = QStringLiteral("____Password protect shortcuts");
inline const QString kPasswordProtectExit = QStringLiteral("____Password protect exit");
inline const QString kPasswordProtectChangeVolumeDialog =
    QStringLiteral("____Password protect 'Change volume' dialog");
inline const QString kShowSplashScreenDuringStartup = QStringLiteral("____Show splash screen during startup");
inline const QString kUseId3TagsIfAvailable = QStringLiteral("____Use ID3 tags if available");
inline const QString kCheckForProgramUpdatesDuringStartup =
    QStringLiteral("____Check for program updates during startup");
inline const QString kFadeBetweenSongs = QStringLiteral("____Fade between songs");
inline const QString kCloseFindSongDialogWhenSelectingSong =
    QStringLiteral("____Close Find Song dialog when selecting song");
inline const QString kShowClock = QStringLiteral("____Show clock");
// Of level four, so it stands beside kShowClock and not under it, and can be on while the clock is
// off.
inline const QString kUse24HourClock = QStringLiteral("____Use 24 hour clock");
inline const QString kShowDragZone =
    QStringLiteral("____Show drag zone (drag the application to a new position)");
inline const QString kShowVideoControls = QStringLiteral("____Show video controls");
inline const QString kStartVideosInFullScreen = QStringLiteral("____Start videos in full screen");
inline const QString kShowForwardRewindSlider = QStringLiteral("____Show forward/rewind slider");
// The option list spells this row "Play Now"; lookups ignore case.
inline const QString kShowPlayNowButtonInSearchDialog =
    QStringLiteral("____Show play now button in search dialog");
// No row of the option list carries this caption, so it always reads false.
inline const QString kEnableTouchScreenFriendlyScrollbars =
    QStringLiteral("____Enable touch-screen friendly scrollbars");
inline const QString kEnableScreensaver = QStringLiteral("____Enable screensaver");
// A caption added here needs a row with the same text in the option list; without one it reads
// false, as kEnableTouchScreenFriendlyScrollbars does.
inline const QString kUseCustomLibraryGraphics = QStringLiteral("____Use custom library graphics");

// Header rows of the option list: they group the options and are no options themselves.
inline const QString kHeaderIconBarSettings = QStringLiteral("Icon Bar Settings");
// Not to be confused with the option kShowExitIconBar, whose key is "____Show Exit Icon Bar"; the
// missing underscores mark a header.
inline const QString kHeaderExitIconBarSettings = QStringLiteral("Exit Icon Bar Settings");
inline const QString kHeaderButtons = QStringLiteral("Buttons");
inline const QString kHeaderMenuSettings = QStringLiteral("Menu Settings");
inline const QString kHeaderRandomPlay = QStringLiteral("Random Play");
inline const QString kHeaderCovers = QStringLiteral("Covers");
inline const QString kHeaderVisualizations = QStringLiteral("Visualizations");
inline const QString kHeaderDualScreen = QStringLiteral("Dual Screen");
// The & is plain text. A Qt widget that reads & as a shortcut marker needs it doubled for display,
// but the key keeps the single one.
inline const QString kHeaderLibraryAndSongsListboxes = QStringLiteral("Library & Songs listboxes");
inline const QString kHeaderQueue = QStringLiteral("Queue");
inline const QString kHeaderSecurity = QStringLiteral("Security");
inline const QString kHeaderGeneral = QStringLiteral("General");

}  // namespace OptionCaption
