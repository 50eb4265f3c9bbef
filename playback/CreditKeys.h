#pragma once
// The coin keys of credit mode. A coin acceptor wired as a keyboard sends one key press per coin;
// the key hook hands every press here. In credit mode the three coin keys add their amounts of
// credit (each song a guest adds costs one) and the reset key takes all credit away; the toggle
// key switches credit mode on and off in either mode. Any key counts as a guest's activity. The keys
// that act in the present mode are taken from every window of the display, where it allows.
//
// The keys and amounts are those of [CreditMode] in the settings, read on every press. The count
// is kept in "LastCredit" and written through to the settings file on every change, so coins
// paid survive a crash; the start gives the queue the count kept. GUI thread only.

#include <QString>

#include "platform/keygrab/SystemKeySource.h"
#include "platform/keys/KeyHookHandler.h"
#include "playback/CreditObserver.h"

class PlayerTicks;
class PlayerWindow;
class PlayQueue;

class CreditKeys : public KeyHookHandler, public SystemKeySource, public CreditObserver {
 public:
  // Gives the queue the kept count, then watches its changes; all outlive this.
  CreditKeys(PlayQueue& queue, PlayerWindow& window, PlayerTicks& ticks);
  ~CreditKeys() override;
  CreditKeys(const CreditKeys&) = delete;
  CreditKeys& operator=(const CreditKeys&) = delete;

  void KeyDown(const QString& text, bool& passOn) override;
  // The toggle key; in credit mode the coin keys and the reset key too. Unset keys are left out.
  QStringList SystemWideKeys() const override;
  // Writes "LastCredit" and saves the settings file, unless a settings reset is pending.
  void CreditChanged(int credit) override;

  // The count "LastCredit" keeps; a negative or unreadable one is 0.
  static int StoredCredit();

 private:
  // The key set under name (default text when unset); empty for no key.
  static QString keyText(const char* name, const char* defaultText);
  // Whether text is the key set under name; an empty setting is no key.
  static bool isKey(const QString& text, const char* name, const char* defaultText);
  // The coin key of that place (0 to 2) adds its amount, up to the largest count.
  void addCoin(int index);

  PlayQueue& queue_;
  PlayerWindow& window_;
  PlayerTicks& ticks_;
};
