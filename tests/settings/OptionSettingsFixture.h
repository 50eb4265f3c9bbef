#pragma once
// A settings store, the settings dialog translated in English and the effect
// handler wired (as after the main window's first showing), all in a
// temporary data folder.

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"

struct OptionSettingsFixture {
  OptionSettingsFixture() {
    translator.SetLanguages({QStringLiteral("English")}, 0);
    translator.Open(settings.data.file(QStringLiteral("lang.ini")));
    translator.TranslateContainer(&form);
    FirstRun = false;  // a later start: the first one applies the standard set
    form.PostInit();
    Log::memory().clear();
  }

  ScopedSettings settings;
  Translator translator;
  TSettingsForm form;
};
