#pragma once
// The settings dialog over a program folder holding the given skin files,
// translated in English and with the main window (a fake) handed over before
// the first showing runs PostInit, as the player does.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/support/TestEnvironment.h"

struct FakeWindowDialogRig {
  // skins: paths under the skins folder; stored: [TMainForm] keys and values.
  FakeWindowDialogRig(const QStringList& skins, bool windowed,
              const std::vector<std::pair<QString, QString>>& stored = {}) {
    FirstRun = false;
    APPDIR = programDir.path();
    QDir().mkpath(APPDIR + QStringLiteral("/skins"));
    for (const QString& skin : skins) {
      const QString path = APPDIR + QStringLiteral("/skins/") + skin;
      QDir().mkpath(QFileInfo(path).path());
      writeFileBytes(path, "");
    }
    CommandLineArgs = windowed ? QStringLiteral("windowed") : QString();
    options.windowed = windowed;
    for (const auto& [key, value] : stored) TPropertyStorage::WriteString(QStringLiteral("TMainForm"), key, value);
    form = std::make_unique<TSettingsForm>();
    // The options are found by their captions once translated.
    translator.SetLanguages({QStringLiteral("English")}, 0);
    translator.Open(settings.data.file(QStringLiteral("lang.ini")));
    translator.TranslateContainer(form.get());
    form->SetOptionTargets(&options);
  }
  ~FakeWindowDialogRig() {
    form->SetOptionTargets(nullptr);
    form.reset();
  }

  // The main window's first showing.
  void start() {
    Log::memory().clear();
    form->PostInit();
  }
  QComboBox* skins() const { return form->findChild<QComboBox*>(QStringLiteral("SkinsComboBox")); }
  QString log() const { return Log::memory().toText(); }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  QTemporaryDir programDir;
  Translator translator;
  FakeOptionTargets options;
  std::unique_ptr<TSettingsForm> form;
};
