#pragma once
// The duplicates finder.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>
#include <memory>

#include "library/DuplicatesPartner.h"

class TDuplicatesForm : public QWidget {
  Q_OBJECT
 public:
  explicit TDuplicatesForm(QWidget* owner = nullptr);
  ~TDuplicatesForm() override;

  // The running player; it must outlive its use here.
  void SetPartner(DuplicatesPartner& partner) { partner_ = &partner; }
  // The player is going: back to no library.
  void DetachPartner() { partner_ = detachedPartner_.get(); }

 private:
  std::unique_ptr<DuplicatesPartner> detachedPartner_;
  DuplicatesPartner* partner_;
};
