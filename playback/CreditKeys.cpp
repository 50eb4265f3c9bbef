/*
 * Turns key presses into changes of the queue's credit count and keeps that count in the settings.
 * A press enters at KeyDown, which compares its text with key names read afresh from the settings,
 * so a changed setting acts on the next press. The handlers only call the queue's SetCredit; the
 * queue reports the change back to CreditChanged, the one place here that writes the count.
 * SystemWideKeys builds its list from the same settings and the same mode option, so it has to
 * stay in step with the keys KeyDown acts on.
 */
#include "playback/CreditKeys.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <optional>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"

namespace {

const QString kCreditSection = QStringLiteral("CreditMode");
const QString kLastCreditKey = QStringLiteral("LastCredit");

// One coin key: key and amount are names of settings entries, while defaultText and defaultAmount
// stand in when those entries are missing.
struct CoinKey {
  const char* key;
  const char* defaultText;
  const char* amount;
  int defaultAmount;
};

constexpr const char* kResetKey = "CreditResetShortCut";
constexpr const char* kResetDefault = "F12";
constexpr const char* kToggleKey = "CreditToggleModeShortCut";
constexpr const char* kToggleDefault = "F11";

// The place in this table is the index addCoin takes: with the defaults, F2 is found at place 1
// and adds 2. If two entries are set to the same key, the earlier one acts, because the search
// stops at the first match.
constexpr CoinKey kCoinKeys[] = {
    {"Credit1ShortCut", "F1", "Credit1Credit", 1},
    {"Credit2ShortCut", "F2", "Credit2Credit", 2},
    {"Credit3ShortCut", "F3", "Credit3Credit", 3},
};

// The coin's amount as the settings give it; std::nullopt (logged) for a negative one.
std::optional<int> coinAmount(const CoinKey& coin) {
  const QString name = QString::fromLatin1(coin.amount);
  // Read as text rather than as a number, so that an unreadable entry can be logged with what it
  // holds. A missing entry yields the default as text and parses normally.
  const QString stored =
      TPropertyStorage::ReadString(kCreditSection, name, QString::number(coin.defaultAmount));
  const std::optional<int> amount = IniDocument::parseInteger(stored.trimmed());
  if (!amount) {
    Log::error(QStringLiteral("Credit: <%1> is no number (%2): the key adds %3")
                   .arg(name, stored)
                   .arg(coin.defaultAmount));
    return coin.defaultAmount;
  }
  if (*amount < 0) {
    Log::error(QStringLiteral("Credit: <%1> is negative (%2): the key adds nothing").arg(name).arg(*amount));
    return std::nullopt;
  }
  return amount;
}

}  // namespace

CreditKeys::CreditKeys(PlayQueue& queue, PlayerWindow& window, PlayerTicks& ticks)
    : queue_(queue), window_(window), ticks_(ticks) {
  // Before the queue reports to this: taking over the kept count is no change to write.
  queue_.SetCredit(StoredCredit());
  queue_.SetCreditObserver(this);
}

CreditKeys::~CreditKeys() {
  // Another observer may have been set since; it must stay registered.
  if (queue_.GetCreditObserver() == this) queue_.SetCreditObserver(nullptr);
}

int CreditKeys::StoredCredit() {
  const int stored = TPropertyStorage::ReadInteger(kCreditSection, kLastCreditKey, 0);
  if (stored >= 0) return stored;
  Log::error(QStringLiteral("Credit: The kept count %1 is negative; starting from 0").arg(stored));
  return 0;
}

void CreditKeys::KeyDown(const QString& text, bool& passOn) {
  passOn = true;
  ticks_.ResetIdleTime();
  // Read once, before any key acts, so the toggle below switches from the mode this press found.
  const bool creditMode = OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode);
  if (creditMode) {
    Log::message(QStringLiteral("KeyboardHook: KeyDown=<") + text + QStringLiteral(">"));
    const auto coin = std::find_if(std::begin(kCoinKeys), std::end(kCoinKeys),
                                   [&text](const CoinKey& c) { return isKey(text, c.key, c.defaultText); });
    if (coin != std::end(kCoinKeys)) {
      addCoin(int(coin - std::begin(kCoinKeys)));
      passOn = false;
    } else if (isKey(text, kResetKey, kResetDefault)) {
      Log::message(QStringLiteral("Credit: Reset from %1").arg(queue_.Credit()));
      queue_.SetCredit(0);
      passOn = false;
    }
  }
  // Tested apart from the coin and reset keys, so it also works while credit mode is off.
  if (isKey(text, kToggleKey, kToggleDefault)) {
    Log::message(QStringLiteral("Credit: Credit mode %1").arg(creditMode ? "off" : "on"));
    OptionFlags::setProperty(OptionCaption::kEnableCreditMode, !creditMode);
    passOn = false;
  }
}

QStringList CreditKeys::SystemWideKeys() const {
  QStringList keys{keyText(kToggleKey, kToggleDefault)};
  if (OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode)) {
    for (const CoinKey& coin : kCoinKeys) keys << keyText(coin.key, coin.defaultText);
    keys << keyText(kResetKey, kResetDefault);
  }
  // A null QString equals an empty one, so this drops every key whose setting is empty.
  keys.removeAll(QString());
  return keys;
}

QString CreditKeys::keyText(const char* name, const char* defaultText) {
  return TPropertyStorage::ReadString(kCreditSection, QString::fromLatin1(name),
                                      QString::fromLatin1(defaultText));
}

bool CreditKeys::isKey(const QString& text, const char* name, const char* defaultText) {
  const QString configured = keyText(name, defaultText);
  // Without the empty test, a press that carries no text would match an unset key.
  return !configured.isEmpty() && configured == text;
}

void CreditKeys::addCoin(int index) {
  const std::optional<int> amount = coinAmount(kCoinKeys[index]);
  if (!amount) return;
  const int credit = queue_.Credit();
  // Added in 64 bits, since an int sum could overflow before it is compared. A credit of
  // 2147483646 plus 3 gives 2147483649 here and is then cut to 2147483647.
  const qint64 sum = qint64(credit) + *amount;
  if (sum > INT_MAX) {
    Log::error(QStringLiteral("Credit: %1 and %2 more is past the largest count; kept at %3")
                   .arg(credit)
                   .arg(*amount)
                   .arg(INT_MAX));
  }
  const int next = int(std::min<qint64>(sum, INT_MAX));
  queue_.SetCredit(next);
  window_.ShowCreditMessage(Translate(QStringLiteral("Credit:")) + QLatin1Char(' ') + QString::number(next),
                            1);
}

void CreditKeys::CreditChanged(int credit) {
  // A pending reset deletes the settings: nothing is written into them any more.
  if (TPropertyStorage::WritesBlocked()) return;
  TPropertyStorage::WriteInteger(kCreditSection, kLastCreditKey, credit);
  QString reason;
  TPropertyStorage* store = TPropertyStorage::Instance();
  // A failed save is only logged: the queue goes on with the new count, and the next change tries
  // again.
  if (!store->Save(&reason)) {
    Log::error(QStringLiteral("Credit: Unable to keep the count %1 in <%2>: %3")
                   .arg(credit)
                   .arg(store->Path(), reason));
  }
}
