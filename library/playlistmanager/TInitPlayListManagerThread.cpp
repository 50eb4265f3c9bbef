#include "library/playlistmanager/TInitPlayListManagerThread.h"

#include <QCollator>
#include <algorithm>

#include "platform/log/Log.h"
#include "platform/memory/ReturnUnusedMemory.h"

TInitPlayListManagerThread::TInitPlayListManagerThread(std::vector<TSongPtr> songs, int sortColumn,
                                                       bool sortDescending, QStringList columnTexts)
    : songs_(std::move(songs)),
      sortColumn_(sortColumn),
      sortDescending_(sortDescending),
      columnTexts_(std::move(columnTexts)) {}

TInitPlayListManagerThread::~TInitPlayListManagerThread() = default;

void TInitPlayListManagerThread::Stop() {
  // Asked before run() begins, the flag ends it at once; asked while it runs, the state does.
  stopAsked_.store(true);
  int running = kRunning;
  state_.compare_exchange_strong(running, kStopAsked);
}

bool TInitPlayListManagerThread::IsRunning() const { return state_.load() != kFinished; }

void TInitPlayListManagerThread::run() {
  const Log::MethodScope scope(QStringLiteral("TInitPlayListManagerThread"));
  state_.store(kRunning);
  if (stopAsked_.load()) state_.store(kStopAsked);
  Log::message(QStringLiteral("TInitPlayListManagerThread started... Categories <") +
               QString::number(songs_.size()) + QLatin1Char('>'));

  // Made here: a collator is not shared between threads. Its keys compare
  // with those any other collator of the same settings makes.
  const QCollator collator = SongTableModel::SortCollator();
  const bool textsGiven = columnTexts_.size() == qsizetype(songs_.size());
  SongTableModel::SortKeys keys;
  keys.reserve(songs_.size());
  for (size_t row = 0; row < songs_.size() && !StopAsked(); ++row) {
    const QString text =
        textsGiven ? columnTexts_.at(row) : SongTableModel::ColumnText(*songs_[row], sortColumn_, nullptr);
    keys.push_back(collator.sortKey(text));
    handled_.store(int(row) + 1, std::memory_order_relaxed);
  }

  if (!StopAsked()) {
    std::vector<int> order = SongTableModel::SortedOrder(keys, sortDescending_);
    // Descending, the rows reversed are in ascending order of their keys (rows with equal keys
    // share a rank, so their order does not matter).
    if (sortDescending_) std::reverse(order.begin(), order.end());
    const SongTableModel::SortRanks ranks = SongTableModel::RanksOf(keys, order);
    if (sortDescending_) std::reverse(order.begin(), order.end());
    // The keys go before the table is built: a large library's keys take more than its songs.
    SongTableModel::SortKeys().swap(keys);
    sorted_.reserve(qsizetype(order.size()));
    sortedRanks_.reserve(order.size());
    for (int row : order) {
      sorted_.append(songs_[row]);
      sortedRanks_.push_back(ranks[row]);
    }
    complete_ = !StopAsked();
  }
  if (!complete_) {
    sorted_.clear();
    sortedRanks_.clear();
  }
  SongTableModel::SortKeys().swap(keys);
  // What the keys and texts took on this thread's heap goes back to the system.
  ReturnUnusedMemory();
  state_.store(kFinished);
  Log::message(QStringLiteral("TInitPlayListManagerThread Done"));
  done_.store(true, std::memory_order_release);
}
