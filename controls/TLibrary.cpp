#include "controls/TLibrary.h"

#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"

QCollator MakeRowCollator(Qt::CaseSensitivity sensitivity, const QLocale& locale) {
  const bool plain = locale.language() == QLocale::C;
  QCollator collator(plain ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
  collator.setCaseSensitivity(sensitivity);
  return collator;
}

int CompareLocaleStr(const QCollator& collator, const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
  const int c = collator.compare(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TLibrary::Sort(bool byFirstSubItem) {
  // Texts are compared as they come rather than through collation keys: the
  // keys of a large library would outweigh its rows while the sort runs.
  using Rows = TStringListEx<TQuivListItem*>;
  const QLocale locale = QLocale::system();
  // A collator for each sorting thread: one is not to be shared between threads.
  const auto makeCompare = [byFirstSubItem, &locale]() -> Rows::CompareFn {
    return [byFirstSubItem, collator = MakeRowCollator(Qt::CaseSensitive, locale)](const Rows& rows, int a,
                                                                                   int b) {
      if (!byFirstSubItem) return CompareLocaleStr(collator, rows.Strings(a), rows.Strings(b));
      const auto firstSubItemKey = [](const TQuivListItem* row) {
        const auto* first = row->SubItems.Objects(0);
        return first->Various ? kVariousArtists : first->Name;
      };
      const TQuivListItem* rowA = rows.Objects(a);
      const TQuivListItem* rowB = rows.Objects(b);
      const int byKey = CompareLocaleStr(collator, firstSubItemKey(rowA), firstSubItemKey(rowB));
      return byKey != 0 ? byKey : CompareLocaleStr(collator, rowA->Name, rowB->Name);
    };
  };
  // A large library is sorted on two threads, where a second core is there to take half of it.
  if (Items.Count() >= kSortOnTwoThreadsFrom && QThread::idealThreadCount() > 1) {
    Items.CustomSortOnTwoThreads(makeCompare);
  } else {
    Items.CustomSort(makeCompare());
  }
}
