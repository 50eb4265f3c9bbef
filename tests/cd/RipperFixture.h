#pragma once
// A ripper window on generated disc images, asking a local freedb server, with a fresh data
// folder and log, and a chooser the test can answer.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "network/ripper/FreedbClient.h"
#include "network/ripper/FreedbLookup.h"
#include "network/ripper/TMultibleEntriesForm.h"
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "platform/log/MemoryLog.h"
#include "tests/cd/CueImage.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHttpServer.h"

// What the chooser showed, and how the test answers it.
struct ChooserAnswer {
  enum class Action { PickRow, TryInternet, Cancel };
  Action action = Action::Cancel;
  int row = 0;
  int shown = 0;
  QStringList titles;
  bool internetOffered = false;
};

class RipperFixture : public ::testing::Test {
 protected:
  RipperFixture() {
    Log::memory().clear();
    server_.Set(QUrl(http.url("/")).authority().toUtf8().constData());
    images_.Set(nullptr);
    // The chooser is answered from its own loop: a timer looks for it while it shows.
    answering_.setInterval(10);
    QObject::connect(&answering_, &QTimer::timeout, [this] { answerChooser(); });
    answering_.start();
  }
  ~RipperFixture() override { Log::memory().clear(); }

  static QByteArray target(const QString& command) {
    return FreedbClient::Address(QStringLiteral("x"), command)
        .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
  }
  void serve(const QString& command, const QByteArray& body) {
    http.add(target(command).toStdString(), TinyHttpServer::page(body));
  }
  void serve(const QString& command, TinyHttpServer::Resource resource) {
    http.add(target(command).toStdString(), resource);
  }
  // The targets the server was sent, a repeat in a row counted once: Qt's HTTP layer sends a GET
  // again, now and then, when the test server's close of the last connection reaches it first.
  QList<QByteArray> requests() const { return onceInARow(http.requestTargets()); }
  static QList<QByteArray> onceInARow(QList<QByteArray> targets) {
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    return targets;
  }

  // The ripper over these images (none: no drives at all).
  TRipperForm& makeRipper(const QStringList& images) {
    images_.Set(images.isEmpty() ? nullptr : images.join(QLatin1Char(':')).toUtf8().constData());
    ripper = std::make_unique<TRipperForm>(chooser);
    return *ripper;
  }
  QString disc() const { return data.file(QStringLiteral("d.cue")); }

  template <class Widget>
  Widget* field(const char* name) const {
    return ripper->findChild<Widget*>(QString::fromLatin1(name));
  }
  QStringList rows() const {
    QStringList texts;
    auto* list = field<QListWidget>("tracksListBox");
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
  }
  bool allTicked() const {
    auto* list = field<QListWidget>("tracksListBox");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() != Qt::Checked) return false;
    return true;
  }
  QString text(const char* name) const { return field<QLineEdit>(name)->text(); }
  QStringList servers() const {
    QStringList texts;
    auto* combo = field<QComboBox>("ServerComboBox");
    for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
    return texts;
  }
  static QString log() { return Log::memory().toText(); }
  // Waits for the local database walk and what follows it.
  bool lookupEnds() {
    return QTest::qWaitFor([this] { return !ripper->Lookup().IsBusy(); }, 20000);
  }

  ScopedDataDir data;
  TinyHttpServer http;
  TMultibleEntriesForm chooser;
  ChooserAnswer answer;
  std::unique_ptr<TRipperForm> ripper;

 private:
  void answerChooser() {
    if (!chooser.isVisible()) return;
    ++answer.shown;
    auto* list = chooser.findChild<QListWidget*>(QStringLiteral("EntriesListBox"));
    answer.titles.clear();
    for (int i = 0; i < list->count(); ++i) answer.titles.append(list->item(i)->text());
    answer.internetOffered =
        chooser.findChild<QPushButton*>(QStringLiteral("tryInternetButton"))->isVisible();
    const char* button = "SpeedButton2";
    if (answer.action == ChooserAnswer::Action::PickRow) {
      list->setCurrentRow(answer.row);
      button = "SpeedButton1";
    } else if (answer.action == ChooserAnswer::Action::TryInternet) {
      button = "tryInternetButton";
    }
    chooser.findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }

  ScopedEnvironmentValue server_{"QORVANE_FREEDB_SERVER"};
  ScopedEnvironmentValue images_{"QORVANE_CD_IMAGES"};
  QTimer answering_;
};
