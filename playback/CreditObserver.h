#pragma once
// Told of every change of the queue's credit count: coins, a reset, the charge of a paid pick.

class CreditObserver {
 public:
  virtual ~CreditObserver() = default;

  // On the GUI thread, after the change, with the queue's lock held by the admission.
  virtual void CreditChanged(int credit) = 0;
};
