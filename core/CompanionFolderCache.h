#pragma once
// The listings of the folders that companion files (covers, karaoke graphics)
// are looked for in. Every song of a folder asks for the same few names in
// other cases, so the folder is listed once and the listing shared by all of
// them, on every thread that looks for covers (the window's and the cover
// thread). A listing is made again when its folder's time has changed since
// (an entry was added, removed or renamed), and a library scan forgets them
// all, for file systems whose folder times say little. How many names the
// listings hold together is capped; a folder that does not exist is never kept.

#include <QHash>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

class CompanionFolderCache {
 public:
  // Case-folded name -> every real name of the folder that folds to it.
  using Listing = QHash<QString, QStringList>;

  // The listing of folder, made on first request and when the folder has
  // changed since. Listing runs outside the lock, so a slow folder holds up no
  // look-up in another one.
  static std::shared_ptr<const Listing> ListingOf(const QString& folder);
  // Forgets every listing (a library scan has run).
  static void Forget();

  // True the first time path is reported as passed over, so that a pipe named
  // like a cover is logged once and not at every paint.
  static bool FirstRefusalOf(const QString& path);

  // How many folders have been listed since the last reset.
  static int ListingsMade();
  // How many folders' listings are kept now.
  static int KeptListings();
  // Forgets every listing and refusal, sets the count to 0 and the cap on the
  // names kept back to its own.
  static void ResetForTest();
  // Caps the names kept (a folder counting one more than it holds) at names.
  static void SetNameCapForTest(qint64 names);

 private:
  struct Cached {
    std::shared_ptr<const Listing> names;
    qint64 changedAt = 0;  // the folder's time when listed, in ms
  };
  static constexpr qint64 kNoFolder = -1;
  // The names all kept listings may hold together (some 20 MB of text).
  static constexpr qint64 kMaxNames = 200000;

  static CompanionFolderCache& instance();
  static Listing listFolder(const QString& folder);
  static qint64 changedAt(const QString& folder);

  std::mutex lock_;
  QHash<QString, Cached> listings_;
  QQueue<QString> listedOrder_;  // oldest first: the first to go when over the cap
  qint64 cachedNames_ = 0;
  qint64 maxNames_ = kMaxNames;
  QSet<QString> refusals_;
  int listingsMade_ = 0;
};
