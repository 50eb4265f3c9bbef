#pragma once
// The record of one song or video the player knows: a file of a library root or
// a streamed Spotify song. The library, the queue, the history and the windows
// all hold the same record through TSongPtr, so removing a song from the
// library never leaves anyone with a dangling song.
//
// Title, artist and album are kept in display form. A record stays small in a
// library of a million songs: the file name and the six tag texts live in
// UTF-8, read out when asked, in two blocks (SongTextBlock). One holds the file
// name's folder, the artist, album, genre and year, which the songs of a folder
// mostly have in common and share; the other the rest of the file name, the
// title and the track. The companion paths (karaoke graphics, covers and their
// thumbnails) are derived from the file name when asked; only the audio flag is
// worked out when the file name is set. The category is one of the few texts
// every song of a sub-library shares, kept for the program's life.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <string>

class SongTextBlock;
class TagTextNeedle;
class TSong;
using TSongPtr = std::shared_ptr<TSong>;

class TSong {
 public:
  TSong(const QString& title, const QString& artist, const QString& album, const QString& fileName,
        const QString& genre, const QString& year, const QString& track, const QString& category,
        int duration, int rating);
  // The texts of a song in UTF-8, as the library file holds them.
  struct Utf8Texts {
    QByteArrayView title, artist, album, fileName, genre, year, track;
  };
  // The record the constructor above makes of the same texts decoded while
  // FirstLetterToUppercase() is firstLetterToUppercase, built straight from
  // valid UTF-8: the texts are formatted while they are copied into the
  // record's one buffer, with no text made on the way.
  // textsInSlab: the record goes to a huge-page slab (HugePageSlabs) where one
  // can be had, as the library import makes its songs.
  // folderNeighbour: a song made just before, mostly of the same folder (the
  // library file lists a folder's songs together): the texts the two have in
  // common are shared rather than copied.
  TSong(const Utf8Texts& texts, const QString& category, int duration, int rating,
        bool firstLetterToUppercase, bool textsInSlab = false, const TSong* folderNeighbour = nullptr);
  ~TSong();
  TSong(const TSong&) = delete;
  TSong& operator=(const TSong&) = delete;

  QString GetTitle() const { return Text(kTitle); }
  QString GetArtist() const { return Text(kArtist); }
  QString GetAlbum() const { return Text(kAlbum); }
  QString GetGenre() const { return Text(kGenre); }
  QString GetYear() const { return Text(kYear); }
  // The year as the lists show it: "-" for none (stored as "0000").
  QString GetShownYear() const;
  QString GetTrack() const { return Text(kTrack); }
  QString GetFileName() const { return Text(kFileName); }
  // Compare and hash the file name as stored, without making its text. The
  // hash is qHash of the name's UTF-8.
  bool HasFileName(QByteArrayView fileNameUtf8) const;
  // Whether the artist is exactly this UTF-8 text: no text is made, so a whole library is asked fast.
  bool HasArtist(QByteArrayView artistUtf8) const;
  // Whether the title, artist, album, genre or stored year holds the needle,
  // ignoring case, as the song search asks: no text is made for ASCII tags.
  bool TagTextsContain(const TagTextNeedle& needle) const;
  // The texts a song table sorts by.
  enum class StoredText { kFileName, kTitle, kArtist, kAlbum, kGenre };
  // Appends a text's UTF-8 as stored to to, making no QString (a sort reads a
  // million songs' texts). Valid UTF-8 reads back as the getter's text does.
  void AppendStoredUtf8(StoredText text, std::string& to) const;
  // Asks for the memory the file name's AppendStoredUtf8 reads, a while
  // before it: a pass over many songs overlaps their waits. A hint only.
  void PrefetchFileName() const;
  bool SameFileName(const TSong& other) const;
  size_t FileNameHash(size_t seed) const;
  // The text stays valid for the program's life, whatever category is set later.
  const QString& GetCategory() const;

  // Title, artist and album are stored through FormatDisplayName.
  void SetTitle(const QString& title);
  void SetArtist(const QString& artist);
  void SetAlbum(const QString& album);
  void SetGenre(const QString& genre) { SetText(kGenre, genre); }
  void SetTrack(const QString& track) { SetText(kTrack, track); }
  void SetCategory(const QString& category) {
    category_.store(KeptCategory(category), std::memory_order_release);
  }
  // Left-fills with "0" to four characters ("" gives "0000", "7" gives "0007").
  void SetYear(const QString& year);
  // A new file name is a new file: its karaoke answer is asked again.
  void SetFileName(const QString& fileName);
  // How many times a song anywhere was given a new file name after it was
  // made; lists indexed by file name see from it that their index may be stale.
  static quint64 FileNameChanges() { return fileNameChanges_.load(std::memory_order_acquire); }

  // Derived from the file name (see the .cpp for the exact forms).
  QString GetExtension() const;  // with its dot, lower case; "" when none
  QString GetCdgFile() const;
  QString GetAlbumCover() const;
  QString GetAlbumThumb() const;
  QString GetSongCover() const;
  QString GetSongThumb() const;
  QString GetFolderCover() const;
  // The song cover and thumbnail names of earlier versions, which cut four
  // characters off the file name whatever its extension ("Song.flac" gave
  // "Song..jpg"). Still read, never written; "" where no such name existed
  // (extensions of up to three letters).
  QString GetLegacySongCover() const;
  QString GetLegacySongThumb() const;

  int GetDuration() const { return duration_; }
  void SetDuration(int seconds) { duration_ = seconds; }
  int GetRating() const { return rating_; }
  void SetRating(int rating) { rating_ = qint8(rating); }  // 0 to 5 stars
  bool IsRandomSong() const { return randomSong_; }
  void SetRandomSong(bool randomSong) { randomSong_ = randomSong; }

  bool IsSpotify() const;  // category is "Spotify", spelled exactly so
  bool IsAudio() const { return isAudioFile_ || IsSpotify(); }
  bool IsVideo() const { return !IsAudio(); }

  // Whether the karaoke graphics file exists beside the song; the disk is asked
  // once per file name and the answer remembered.
  bool HasCdg();
  // -1 not tested yet, 0 no karaoke file, 1 a karaoke file.
  int GetCdgState() const { return cdgState_; }

  // A 400 x 400 cover thumbnail of the song, written from a full-size cover when
  // only that exists; "0" when the song has no cover picture at all.
  QString GetCoverThumbnail() const;

  static constexpr int kThumbnailSize = 400;

 private:
  enum TextIndex { kFileName, kTitle, kArtist, kAlbum, kGenre, kYear, kTrack, kTextCount };
  // Both blocks as they stood at one moment, held: a tag edit on one thread
  // never frees a block another thread reads.
  class Texts {
   public:
    Texts(const SongTextBlock* folder, const SongTextBlock* own) : folder_(folder), own_(own) {}
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    ~Texts();
    // Any text but the file name, which is two parts: Folder() and Name().
    QByteArrayView Part(TextIndex index) const;
    QByteArrayView Folder() const;
    QByteArrayView Name() const;
    const SongTextBlock* FolderBlock() const { return folder_; }
    const SongTextBlock* OwnBlock() const { return own_; }

   private:
    const SongTextBlock* folder_;
    const SongTextBlock* own_;
  };
  Texts Snapshot() const;
  QString Text(TextIndex index) const;
  void SetText(TextIndex index, const QString& text);
  // False when another edit came first: nothing changed, and the caller tries again.
  bool TrySetText(TextIndex index, const QByteArray& encoded);
  // Takes the texts in order of TextIndex, as stored.
  void TakeTexts(const QByteArrayView (&texts)[kTextCount], bool inSlab, const TSong* folderNeighbour);
  void LockTexts() const;
  void UnlockTexts() const { textsLock_.clear(std::memory_order_release); }
  // The number of the category's text, kept for the program's life.
  static quint32 KeptCategory(const QString& category);

  // The folder's block: the file name up to and with its last "/" (empty for
  // a name without one), artist, album, genre, year. The song's own: the rest
  // of the file name, title, track. Swapped under textsLock_.
  const SongTextBlock* folderTexts_ = nullptr;
  const SongTextBlock* ownTexts_ = nullptr;
  int duration_ = 0;
  std::atomic<quint32> category_;
  qint8 rating_ = 0;
  qint8 cdgState_ = -1;
  bool randomSong_ = false;
  bool isAudioFile_ = false;

  mutable std::atomic_flag textsLock_;  // guards the swap of the blocks

  static std::atomic<quint64> fileNameChanges_;

 public:
  // Declared last, where they fill the record's last word.
  //
  // Set by the cover cache once it holds a rendered cover of this song.
  std::atomic<bool> CoverCached{false};
  // Written by the library import and the peak scanner (the peak sample level,
  // -1 until scanned), read by the audio engine and the library file writer.
  std::atomic<qint16> GainFactor{-1};
};
