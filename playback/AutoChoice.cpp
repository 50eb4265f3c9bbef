#include "playback/AutoChoice.h"

#include <QSet>
#include <chrono>
#include <exception>
#include <utility>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/log/Log.h"
#include "playback/HookCalls.h"

namespace {

using hook::ask;
using hook::call;

bool on(const QString& option) { return OptionFlags::isPropertyOn(option); }

void switchOff(const QString& option) { OptionFlags::setProperty(option, false); }

qint64 steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The play count of a usage entry; text that is no number counts as 0, as the list's sort has it.
int countOf(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

// The queue lock for one scope; the lock is recursive, so commands nested by pumped events may
// take it again on the same thread.
class HookedQueueLock {
 public:
  explicit HookedQueueLock(const AutoChoice::Hooks& hooks) : hooks_(hooks) { call(hooks_.lockQueue); }
  ~HookedQueueLock() { call(hooks_.unlockQueue); }
  HookedQueueLock(const HookedQueueLock&) = delete;
  HookedQueueLock& operator=(const HookedQueueLock&) = delete;

 private:
  const AutoChoice::Hooks& hooks_;
};

AutoChoice::AutoChoice(PlayState& state, TStringListEx<QString>& usage, QList<TSongPtr>& played, Hooks hooks)
    : state_(state), usage_(usage), played_(played), hooks_(std::move(hooks)) {
  Seed();
}

void AutoChoice::Seed() {
  random_.seed(
      static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int AutoChoice::draw(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

QString AutoChoice::tr(const QString& text) const { return hooks_.translate ? hooks_.translate(text) : text; }

void AutoChoice::queueChosen(const TSongPtr& song) {
  song->SetRandomSong(true);
  if (hooks_.addSongsToQueueDelayed) hooks_.addSongsToQueueDelayed({song}, false, false);
}

// --- The empty queue ------------------------------------------------------------------------------

void AutoChoice::handleRandomSong() {
  Log::MethodScope scope(QStringLiteral("handleRandomSong"));
  Seed();
  const bool radioShown = ask(hooks_.radioPanelVisible, false);
  if (!radioShown && on(OptionCaption::kRandomPlayIfQueueIsEmpty) && !state_.idleHintPending) {
    Log::message(QStringLiteral("handleRandomSong: Play next song - Random"));
    if (!FindRandomSong() && on(OptionCaption::kRandomBetweenAlbums)) {
      Log::message(QStringLiteral("handleRandomSong: Choose random album."));
      try {
        std::optional<QList<TSongPtr>> album;
        if (hooks_.randomAlbum) album = hooks_.randomAlbum(on(OptionCaption::kOnlySelectFromChosenCategory));
        if (!album) {
          switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
          Log::message(QStringLiteral("handleRandomSong: Nothing to choose from. Disabling random album"));
          return;
        }
        for (const TSongPtr& song : std::as_const(*album)) {
          if (!song) continue;
          song->SetRandomSong(true);
          if (hooks_.pick) hooks_.pick(song, true);
        }
      } catch (const std::exception& error) {
        Log::error(QStringLiteral("handleRandomSong: Unable to choose random album! ") +
                   QString::fromUtf8(error.what()));
      }
    }
  }
  if (on(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty)) chooseFromPlaylist();
  if (!radioShown && state_.idleHintPending) showIdleHint();
  if (radioShown && !state_.songPlaying) {
    state_.currentDuration = 0;
    if (hooks_.setRemainingTime) hooks_.setRemainingTime(0);
  }
}

void AutoChoice::chooseFromPlaylist() {
  Log::message(QStringLiteral("handleRandomSong: Choose from playlist."));
  const TSongPtr song = ask(hooks_.randomPlaylistSong, TSongPtr());
  if (!song) {
    Log::message(QStringLiteral("No songs in the playlist - disabling CHOOSE_FROM_PLAYLIST_PROPERTY"));
    switchOff(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty);
    return;
  }
  song->SetRandomSong(true);
  if (hooks_.pick) hooks_.pick(song, true);
}

void AutoChoice::showIdleHint() {
  state_.idleHintPending = false;
  const QString title = tr(QStringLiteral("No songs chosen!"));
  if (hooks_.setInfo) hooks_.setInfo(title);
  if (hooks_.showHint)
    hooks_.showHint(title, tr(QStringLiteral("Please choose a song...")), QStringLiteral("0"), kIdleHintMs);
  if (hooks_.setRemainingTime) hooks_.setRemainingTime(0);
  call(hooks_.parkCoverWindow);
  call(hooks_.resetCurrentSong);
}

// --- One random song ------------------------------------------------------------------------------

bool AutoChoice::FindRandomSong() {
  Log::MethodScope scope(QStringLiteral("FindRandomSong"));
  HookedQueueLock lock(hooks_);
  const bool mostPlayed = on(OptionCaption::kRandomBetweenMostPlayed) &&
                          !on(OptionCaption::kRandomBetweenAlbums) &&
                          !on(OptionCaption::kRandomBetweenVideosOnly);
  return mostPlayed ? findMostPlayed() : findAnyRandom();
}

int AutoChoice::MostPlayedCandidates() const {
  // The list is ascending by count, so the entries above 1 are its tail: find where it starts.
  const int entries = usage_.Count();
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

bool AutoChoice::qualifies(const QString& path, const QList<Root>& roots, bool onlyChosen, int shown) const {
  for (int i = 0; i < roots.size(); ++i) {
    const Root& root = roots.at(i);
    if (!root.checked) continue;
    if (onlyChosen && shown != 0 && shown != i + 1) continue;
    if (hooks_.rootHoldsPath && hooks_.rootHoldsPath(root.path, path)) return true;
  }
  return false;
}

bool AutoChoice::findMostPlayed() {
  Log::message(QStringLiteral("FindRandomSong: Most played."));
  const QList<Root> roots = ask(hooks_.roots, QList<Root>());
  bool anyChecked = false;
  for (const Root& root : roots) anyChecked = anyChecked || root.checked;
  if (!anyChecked) {
    switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
    return false;
  }
  const bool onlyChosen = on(OptionCaption::kOnlySelectFromChosenCategory);
  const int shown = ask(hooks_.selectedSubLibrary, 0);

  const int entries = usage_.Count();
  const int candidates = MostPlayedCandidates();
  // Rejected in this call: paths, and draws whose place lies beyond a list that lost entries.
  // The places stay those of the list as it was, so the candidates stay the most played ones.
  QSet<QString> tried;
  QSet<int> outside;
  QSet<const TSong*> played;
  played.reserve(played_.size());
  for (const TSongPtr& song : std::as_const(played_)) played.insert(song.get());
  auto playedAdd = [&](const TSongPtr& song) {
    played_.append(song);
    played.insert(song.get());
  };

  qint64 lastPump = ask(hooks_.nowMs, steadyMs());
  while (tried.size() + outside.size() + played_.size() < candidates) {
    const qint64 now = hooks_.nowMs ? hooks_.nowMs() : steadyMs();
    if (now - lastPump >= kPumpIntervalMs) {
      call(hooks_.processEvents);
      lastPump = now;
    }
    const int k = candidates == 0 ? 1 : draw(candidates) + 1;
    const int index = entries - k;
    if (index < 0 || index >= usage_.Count()) {
      outside.insert(k);
      continue;
    }
    const QString path = usage_.Strings(index);
    if (!qualifies(path, roots, onlyChosen, shown)) {
      tried.insert(path);
      continue;
    }
    if (!ask(hooks_.fileExists, false, path)) {
      // The entries above move down into its place and those beyond the end count as rejected
      // by their draw, so the gone path itself is not counted again.
      usage_.Delete(index);
      continue;
    }
    const TSongPtr song = ask(hooks_.librarySong, TSongPtr(), path);
    if (!song) {
      tried.insert(path);
      continue;
    }
    // A queued song counts as played, once: counted twice it would end the search early.
    if (!played.contains(song.get()) && ask(hooks_.isSongInQueue, false, song)) playedAdd(song);
    if (played.contains(song.get())) continue;
    if (SelectRandomSong(song)) {
      Log::message(QStringLiteral("FindRandomSong: Song <") + path +
                   QStringLiteral("> random chosen - most played."));
      playedAdd(song);
      return true;
    }
    Log::message(QStringLiteral("FindRandomSong: Unable to select song <") + path +
                 QStringLiteral("> as random chosen."));
    playedAdd(song);
  }
  if (!played_.isEmpty())
    played_.clear();
  else
    switchOff(OptionCaption::kRandomPlayIfQueueIsEmpty);
  return false;
}

bool AutoChoice::findAnyRandom() {
  if (on(OptionCaption::kRandomBetweenAlbums)) return false;
  Log::message(QStringLiteral("FindRandomSong: Choose random song"));
  const bool inShown = on(OptionCaption::kOnlySelectFromChosenCategory);
  const bool videos = on(OptionCaption::kRandomBetweenVideosOnly);
  const auto& source = videos ? hooks_.randomMovie : hooks_.randomSong;
  const int tries = ask(hooks_.totalSongCount, 0);
  for (int i = 0; i < tries && source; ++i) {
    const TSongPtr song = source(inShown);
    if (!song || ask(hooks_.isSongInQueue, false, song)) continue;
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
    HookedQueueLock lock(hooks_);
    queued = ask(hooks_.queueCount, 0);
  }
  Log::message(QStringLiteral("Selecting random song <") + song->GetTitle() +
               QStringLiteral(">, MaxQueueSize=<") + QString::number(ask(hooks_.maxQueueSize, 0)) +
               QStringLiteral(">, QueueCount=<") + QString::number(queued) + QStringLiteral(">"));
  if (ask(hooks_.songDuration, 0, song) == 0) {
    Log::message(QStringLiteral("Unable to calculate duration of song ") + song->GetFileName());
    return false;
  }
  song->SetRandomSong(true);
  if (ask(hooks_.fileExists, false, song->GetFileName())) {
    if (hooks_.addSongsToQueueDelayed) hooks_.addSongsToQueueDelayed({song}, false, false);
  } else if (hooks_.showMissingFileInfo) {
    hooks_.showMissingFileInfo(song);
  }
  return true;
}

// --- Commands -------------------------------------------------------------------------------------

void AutoChoice::RandomSelect10ActionExecute() {
  Log::MethodScope scope(QStringLiteral("RandomSelect10ActionExecute"));
  // Ten single songs, never a whole album: the album option rests meanwhile.
  const bool albums = on(OptionCaption::kRandomBetweenAlbums);
  if (albums) switchOff(OptionCaption::kRandomBetweenAlbums);
  Seed();
  for (int queued = 0; queued < 10 && FindRandomSong(); ++queued) {
  }
  if (albums) OptionFlags::setProperty(OptionCaption::kRandomBetweenAlbums, true);
}

void AutoChoice::Randomplay1Click(QList<TSongPtr> songs) {
  Log::MethodScope scope(QStringLiteral("Randomplay1Click"));
  if (songs.isEmpty()) return;
  HookedQueueLock lock(hooks_);
  const TSongPtr current = ask(hooks_.currentSong, TSongPtr());
  while (!songs.isEmpty()) {
    // Taking the drawn song out by moving the last one into its place keeps every order
    // equally likely without shifting the rest of a long list.
    const int index = draw(static_cast<int>(songs.size()));
    const TSongPtr song = songs.at(index);
    songs[index] = songs.last();
    songs.removeLast();
    if (!song || ask(hooks_.isSongInQueue, false, song) || song == current) continue;
    if (ask(hooks_.songDuration, 0, song) == 0) continue;
    song->SetRandomSong(true);
    if (ask(hooks_.fileExists, false, song->GetFileName())) {
      if (hooks_.addSongsToQueueDelayed) hooks_.addSongsToQueueDelayed({song}, false, false);
    } else if (hooks_.showMissingFileInfo) {
      hooks_.showMissingFileInfo(song);
    }
  }
}
