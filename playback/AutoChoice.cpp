/*
 * Chooses songs when the queue runs empty, and on the commands that queue random songs.
 * handleRandomSong tries a single random song, then an album, then the playlist, depending on the
 * options, and may end in a hint asking the user to choose. Single songs come from the tail of the
 * usage list, which is sorted by play count, or from random draws in the library. A source with
 * nothing left to give switches its own option off. played_ carries over between calls, so the
 * most played songs do not repeat until a round is used up.
 */
#include "playback/AutoChoice.h"

#include <QSet>
#include <chrono>
#include <exception>
#include <utility>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueHint.h"
#include "playback/QueueSizeValue.h"
#include "playback/QueueSongsLock.h"
#include "playback/SongAdmission.h"
#include "playback/SongStart.h"

namespace {

bool on(const QString& option) { return OptionFlags::isPropertyOn(option); }

void switchOff(const QString& option) { OptionFlags::setProperty(option, false); }

// The play count of a usage entry; text that is no number counts as 0, as the list's sort has it.
int countOf(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

AutoChoice::AutoChoice(TStringListEx<QString>& usage, SongStart& start, PlayQueue& queue,
                       SongAdmission& admission, ChoiceLibrary& library, PlayerWindow& window,
                       PlayerTicks& ticks, const QueueSizeValue& queueSize, const PlayerSeams& seams)
    : usage_(usage),
      start_(start),
      state_(start.State()),
      played_(start.PlayedList()),
      queue_(queue),
      admission_(admission),
      library_(library),
      window_(window),
      ticks_(ticks),
      queueSize_(queueSize),
      seams_(seams) {
  Seed();
}

// Runs at construction and again before each automatic choice and each ten-song command.
void AutoChoice::Seed() {
  random_.seed(
      static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// Gives 0 to bound - 1, so bound must be at least 1.
int AutoChoice::draw(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

// The song is marked as random before it is queued, so the queue receives it with the mark set.
void AutoChoice::queueChosen(const TSongPtr& song) {
  song->SetRandomSong(true);
  queue_.AddSongsToQueueDelayed({song}, false, false);
}

void AutoChoice::queueIfPresent(const TSongPtr& song) {
  if (seams_.FileExists(song->GetFileName()))
    queue_.AddSongsToQueueDelayed({song}, false, false);
  else
    start_.ShowMissingFileInfo(song);
}

// --- The empty queue ------------------------------------------------------------------------------

void AutoChoice::handleRandomSong() {
  Log::MethodScope scope(QStringLiteral("handleRandomSong"));
  Seed();
  const bool radioShown = window_.RadioPanelVisible();
  if (!radioShown && on(OptionCaption::kRandomPlayIfQueueIsEmpty) && !state_.idleHintPending) {
    Log::message(QStringLiteral("handleRandomSong: Play next song - Random"));
    // With the album option on, FindRandomSong returns false at once, which leads into the album
    // branch. Without that option a false result ends the search here.
    if (!FindRandomSong() && on(OptionCaption::kRandomBetweenAlbums)) {
      Log::message(QStringLiteral("handleRandomSong: Choose random album."));
      try {
        const std::optional<QList<TSongPtr>> album =
            library_.RandomAlbum(on(OptionCaption::kOnlySelectFromChosenCategory));
        // No album at all turns the option off and leaves the handler, so the playlist step below
        // is not reached in this call.
        if (!album) {
          switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
          Log::message(QStringLiteral("handleRandomSong: Nothing to choose from. Disabling random album"));
          return;
        }
        for (const TSongPtr& song : std::as_const(*album)) {
          if (!song) continue;
          song->SetRandomSong(true);
          admission_.PickForPlayer(song, true);
        }
      } catch (const std::exception& error) {
        // An exception costs only the rest of the album: songs already picked stay, and the steps
        // below still run.
        Log::error(QStringLiteral("handleRandomSong: Unable to choose random album! ") +
                   QString::fromUtf8(error.what()));
      }
    }
  }
  // Independent of the branch above, so one call can pick both a random song and a playlist song.
  if (on(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty)) chooseFromPlaylist();
  if (!radioShown && state_.idleHintPending) showIdleHint();
  // With the radio panel up and no song playing, the times of the last song are cleared.
  if (radioShown && !state_.songPlaying) {
    state_.currentDuration = 0;
    start_.SetRemainingTime(0);
  }
}

void AutoChoice::chooseFromPlaylist() {
  Log::message(QStringLiteral("handleRandomSong: Choose from playlist."));
  const TSongPtr song = library_.RandomPlaylistSong();
  if (!song) {
    Log::message(QStringLiteral("No songs in the playlist - disabling CHOOSE_FROM_PLAYLIST_PROPERTY"));
    switchOff(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty);
    return;
  }
  song->SetRandomSong(true);
  admission_.PickForPlayer(song, true);
}

void AutoChoice::showIdleHint() {
  // Cleared first, so the hint appears once for each time it is requested.
  state_.idleHintPending = false;
  const QString title = Translate(QStringLiteral("No songs chosen!"));
  window_.SetInfo(title);
  window_.ShowQueueHint(title, Translate(QStringLiteral("Please choose a song...")), QStringLiteral("0"),
                        QueueHint::kLastingMs);
  start_.SetRemainingTime(0);
  window_.ParkCoverWindow();
  start_.ResetCurrentSong();
}

// --- One random song ------------------------------------------------------------------------------

bool AutoChoice::FindRandomSong() {
  Log::MethodScope scope(QStringLiteral("FindRandomSong"));
  // SelectRandomSong takes this lock again further down, so it must allow nesting on one thread.
  QueueSongsLock lock(queue_);
  // Albums and videos take precedence over the most played songs when several options are on.
  const bool mostPlayed = on(OptionCaption::kRandomBetweenMostPlayed) &&
                          !on(OptionCaption::kRandomBetweenAlbums) &&
                          !on(OptionCaption::kRandomBetweenVideosOnly);
  return mostPlayed ? findMostPlayed() : findAnyRandom();
}

int AutoChoice::MostPlayedCandidates() const {
  // The list is ascending by count, so the entries above 1 are its tail: find where it starts.
  const int entries = usage_.Count();
  // Entries before low have counts of at most 1 and those from high on have more. For counts 0, 1,
  // 1, 2, 5 the search ends at low 3, so two entries qualify, below the cap of 4. Ten entries all
  // above 1 are cut to 8.
  int low = 0;
  int high = entries;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (countOf(usage_.Objects(middle)) > 1)
      high = middle;
    else
      low = middle + 1;
  }
  const int aboveOne = entries - low;
  // trunc(0.7 × entries + 1) in whole numbers, so no rounding of 0.7 can shift it.
  const int cap = entries * 7 / 10 + 1;
  return aboveOne > cap ? cap : aboveOne;
}

// shown counts from 1, and 0 means no narrowing: with onlyChosen set, 2 admits only roots[1].
// Unchecked roots never count.
bool AutoChoice::qualifies(const QString& path, const QList<Root>& roots, bool onlyChosen, int shown) const {
  for (int i = 0; i < roots.size(); ++i) {
    const Root& root = roots.at(i);
    if (!root.checked) continue;
    if (onlyChosen && shown != 0 && shown != i + 1) continue;
    if (library_.RootHoldsPath(root.path, path)) return true;
  }
  return false;
}

bool AutoChoice::findMostPlayed() {
  Log::message(QStringLiteral("FindRandomSong: Most played."));
  const QList<Root> roots = library_.Roots();
  bool anyChecked = false;
  for (const Root& root : roots) anyChecked = anyChecked || root.checked;
  // With no root checked no path could qualify, so the option goes off before any draw.
  if (!anyChecked) {
    switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
    return false;
  }
  const bool onlyChosen = on(OptionCaption::kOnlySelectFromChosenCategory);
  const int shown = library_.SelectedSubLibrary();

  // Fixed for the whole search, although deletions below shorten the list.
  const int entries = usage_.Count();
  const int candidates = MostPlayedCandidates();
  // Rejected in this call: paths, and draws whose place lies beyond a list that lost entries.
  // The places stay those of the list as it was, so the candidates stay the most played ones.
  QSet<QString> tried;
  QSet<int> outside;
  // Mirrors played_ for quick lookup. The raw pointers stay valid because played_ holds the songs;
  // playedAdd keeps the two in step.
  QSet<const TSong*> played;
  played.reserve(played_.size());
  for (const TSongPtr& song : std::as_const(played_)) played.insert(song.get());
  auto playedAdd = [&](const TSongPtr& song) {
    played_.append(song);
    played.insert(song.get());
  };

  qint64 lastPump = seams_.NowMs();
  // Ends once rejections and played songs together reach the candidates: with 4 candidates, one
  // tried path, one outside draw and two played songs stop it.
  while (tried.size() + outside.size() + played_.size() < candidates) {
    const qint64 now = seams_.NowMs();
    if (now - lastPump >= kPumpIntervalMs) {
      // Keeps the window responsive during a long search. Handled events may change the usage
      // list, so each index is checked against its current count.
      ticks_.ProcessEvents();
      lastPump = now;
    }
    const int k = candidates == 0 ? 1 : draw(candidates) + 1;
    // k counts back from the end, so among ten entries k 1 is index 9, the most played.
    const int index = entries - k;
    // After one deletion from ten entries, k 1 still gives index 9 on a list of nine and lands
    // here.
    if (index < 0 || index >= usage_.Count()) {
      outside.insert(k);
      continue;
    }
    const QString path = usage_.Strings(index);
    if (!qualifies(path, roots, onlyChosen, shown)) {
      tried.insert(path);
      continue;
    }
    if (!seams_.FileExists(path)) {
      // The entries above move down into its place and those beyond the end count as rejected
      // by their draw, so the gone path itself is not counted again.
      usage_.Delete(index);
      continue;
    }
    const TSongPtr song = library_.LibrarySong(path);
    if (!song) {
      tried.insert(path);
      continue;
    }
    // A queued song counts as played, once: counted twice it would end the search early.
    if (!played.contains(song.get()) && queue_.IsSongInQueue(song)) playedAdd(song);
    // Already counted through played_, so it is not added to tried; the loop just draws again.
    if (played.contains(song.get())) continue;
    if (SelectRandomSong(song)) {
      Log::message(QStringLiteral("FindRandomSong: Song <") + path +
                   QStringLiteral("> random chosen - most played."));
      playedAdd(song);
      return true;
    }
    Log::message(QStringLiteral("FindRandomSong: Unable to select song <") + path +
                 QStringLiteral("> as random chosen."));
    // A song that could not be selected counts as played too, or it would be drawn again and
    // again.
    playedAdd(song);
  }
  // Played songs mean the round is merely used up: the list is cleared and the next call starts
  // afresh. If there were none, nothing can be chosen and the option goes off.
  if (!played_.isEmpty())
    played_.clear();
  else
    switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
  return false;
}

bool AutoChoice::findAnyRandom() {
  // Returns without touching the option, since the caller goes on to choose an album.
  if (on(OptionCaption::kRandomBetweenAlbums)) return false;
  Log::message(QStringLiteral("FindRandomSong: Choose random song"));
  const bool inShown = on(OptionCaption::kOnlySelectFromChosenCategory);
  const bool videos = on(OptionCaption::kRandomBetweenVideosOnly);
  // Bounds the random draws, which may repeat, so this is no full scan. An empty library makes no
  // draw and switches the option off.
  const int tries = library_.TotalSongCount();
  for (int i = 0; i < tries; ++i) {
    const TSongPtr song = videos ? library_.RandomMovie(inShown) : library_.RandomSong(inShown);
    if (!song || queue_.IsSongInQueue(song)) continue;
    queueChosen(song);
    return true;
  }
  switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
  return false;
}

bool AutoChoice::SelectRandomSong(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("SelectRandomSong"));
  if (!song) return false;
  int queued = 0;
  {
    QueueSongsLock lock(queue_);
    // The count serves only the log line below.
    queued = queue_.GetQueueCount();
  }
  Log::message(QStringLiteral("Selecting random song <") + song->GetTitle() +
               QStringLiteral(">, MaxQueueSize=<") + QString::number(queueSize_.Value()) +
               QStringLiteral(">, QueueCount=<") + QString::number(queued) + QStringLiteral(">"));
  // A duration of 0 means the song cannot be used; false sends findMostPlayed on to another draw.
  if (start_.GetSongDuration(song) == 0) {
    Log::message(QStringLiteral("Unable to calculate duration of song ") + song->GetFileName());
    return false;
  }
  song->SetRandomSong(true);
  queueIfPresent(song);
  return true;
}

// --- Commands -------------------------------------------------------------------------------------

void AutoChoice::RandomSelect10ActionExecute() {
  Log::MethodScope scope(QStringLiteral("RandomSelect10ActionExecute"));
  // Ten single songs, never a whole album: the album option rests meanwhile.
  const bool albums = on(OptionCaption::kRandomBetweenAlbums);
  // Left on, it would make FindRandomSong return false at once and nothing would be queued.
  if (albums) switchOff(OptionCaption::kRandomBetweenAlbums);
  Seed();
  // The condition does the work; the first failure ends the loop, so fewer than ten may be queued.
  for (int queued = 0; queued < 10 && FindRandomSong(); ++queued) {
  }
  if (albums) OptionFlags::setProperty(OptionCaption::kRandomBetweenAlbums, true);
}

void AutoChoice::Randomplay1Click(QList<TSongPtr> songs) {
  Log::MethodScope scope(QStringLiteral("Randomplay1Click"));
  if (songs.isEmpty()) return;
  // Held for the whole loop, so the checks for queued songs and the additions belong together.
  QueueSongsLock lock(queue_);
  const TSongPtr current = start_.CurrentSong();
  while (!songs.isEmpty()) {
    // Taking the drawn song out by moving the last one into its place keeps every order
    // equally likely without shifting the rest of a long list.
    const int index = draw(static_cast<int>(songs.size()));
    // Copied before its slot is overwritten. From A, B, C, D, index 1 takes B and leaves A, D, C.
    const TSongPtr song = songs.at(index);
    songs[index] = songs.last();
    songs.removeLast();
    // Queued songs and the current one are skipped, which also drops duplicates in the selection
    // once the first is queued.
    if (!song || queue_.IsSongInQueue(song) || song == current) continue;
    if (start_.GetSongDuration(song) == 0) continue;
    song->SetRandomSong(true);
    queueIfPresent(song);
  }
}
