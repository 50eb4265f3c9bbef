#include "controls/TSubItemList.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "controls/TQuivListSubItem.h"

namespace {

// A step of a script run against the sub-item list and a plain string list:
// add (key), delete (index) or sort (by key, case ignored).
struct SubListStep {
  enum Kind { kAdd, kDelete, kSort } kind;
  const char* key = "";
  int index = 0;
};

struct SubListScript {
  const char* name;
  std::vector<SubListStep> steps;
};

// Every answer a caller can read from a list, the same for either kind.
template <typename List>
QStringList subListState(const List& list, const std::vector<std::unique_ptr<TQuivListSubItem>>& subs,
                         const QStringList& probes) {
  QStringList state;
  state << QString::number(list.Count())
        << (list.IsEmpty() ? QStringLiteral("empty") : QStringLiteral("filled"));
  for (int i = 0; i < list.Count(); ++i) state << list.Strings(i) + QLatin1Char('=') + list.Objects(i)->Name;
  for (const auto& entry : list)
    state << QStringLiteral("walk ") + entry.text + QLatin1Char('=') + entry.object->Name;
  for (const QString& probe : probes)
    state << QStringLiteral("key %1 at %2").arg(probe).arg(list.IndexOf(probe));
  for (const auto& sub : subs)
    state << QStringLiteral("sub %1 at %2").arg(sub->Name).arg(list.IndexOfObject(sub.get()));
  return state;
}

}  // namespace

// The list of one entry kept in place answers as the string list it stands
// for, before, across and after its move into a list of its own.
TEST(TSubItemList, AnswersAsAStringListThroughEveryChange) {
  using S = SubListStep;
  const std::vector<SubListScript> scripts = {
      {"empty", {}},
      {"one", {{S::kAdd, "Alpha"}}},
      {"one taken out, another put in", {{S::kAdd, "Alpha"}, {S::kDelete, "", 0}, {S::kAdd, "beta"}}},
      {"three", {{S::kAdd, "Alpha"}, {S::kAdd, "beta"}, {S::kAdd, "Gamma"}}},
      {"two emptied, then one",
       {{S::kAdd, "a"}, {S::kAdd, "b"}, {S::kDelete, "", 0}, {S::kDelete, "", 0}, {S::kAdd, "c"}}},
      {"middle one out", {{S::kAdd, "a"}, {S::kAdd, "b"}, {S::kAdd, "c"}, {S::kDelete, "", 1}}},
      {"sorted",
       {{S::kAdd, "delta"}, {S::kAdd, "Alpha"}, {S::kAdd, "charlie"}, {S::kAdd, "Bravo"}, {S::kSort}}},
      {"one sorted", {{S::kAdd, "Zulu"}, {S::kSort}}},
  };
  const QStringList probes = {QStringLiteral("ALPHA"), QStringLiteral("beta"),   QStringLiteral("c"),
                              QStringLiteral("Bravo"), QStringLiteral("absent"), QString()};
  const TSubItemList::List::CompareFn byKey = [](const TSubItemList::List& list, int a, int b) {
    return CompareText(list.Strings(a), list.Strings(b));
  };
  for (const SubListScript& script : scripts) {
    SCOPED_TRACE(script.name);
    TSubItemList list;
    TSubItemList::List reference;
    std::vector<std::unique_ptr<TQuivListSubItem>> subs;
    for (size_t s = 0; s < script.steps.size(); ++s) {
      const SubListStep& step = script.steps[s];
      SCOPED_TRACE(s);
      if (step.kind == SubListStep::kAdd) {
        const QString key = QString::fromLatin1(step.key);
        subs.push_back(std::make_unique<TQuivListSubItem>(key.toUpper()));
        EXPECT_EQ(list.AddObject(key, subs.back().get()), reference.AddObject(key, subs.back().get()));
      } else if (step.kind == SubListStep::kDelete) {
        list.Delete(step.index);
        reference.Delete(step.index);
      } else {
        list.CustomSort(byKey);
        reference.CustomSort(byKey);
      }
      EXPECT_EQ(subListState(list, subs, probes), subListState(reference, subs, probes));
    }
  }
}

// A row's key and its one sub-item's key are one text: the entry kept in
// place shares the text it was given rather than holding a copy.
TEST(TSubItemList, KeepsTheGivenKeyTextShared) {
  const QString key = QStringLiteral("Artist") + QStringLiteral("Album");
  TQuivListSubItem first(QStringLiteral("Album"));
  TQuivListSubItem second(QStringLiteral("Other"));
  TSubItemList list;
  list.AddObject(key, &first);
  EXPECT_EQ(list.Strings(0).constData(), key.constData());
  list.AddObject(QStringLiteral("Other"), &second);
  EXPECT_EQ(list.Strings(0).constData(), key.constData()) << "moved into a list, still the same text";
  EXPECT_EQ(list.Objects(0), &first);
  EXPECT_EQ(list.Objects(1), &second);
}
