#include "core/TPropertyStorage.h"

#include <QWidget>
#include <cstdio>
#include <stdexcept>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/ScreenFit.h"
#include "core/TQuivFactory.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

TPropertyStorage* instance = nullptr;

// Where a window's position came from and where it was put, so that a save can tell
// whether it was moved since.
constexpr char kStoredGeometry[] = "qorvaneStoredGeometry";
constexpr char kShownGeometry[] = "qorvaneShownGeometry";

// The file may hold account passwords, so only its owner may read it.
constexpr unsigned kPrivateMode = 0600;

// A settings file that cannot be read must be noticed even when the log cannot be written.
void sayOnStandardError(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::fflush(stderr);
}

[[noreturn]] void fail(const QString& text) {
  sayOnStandardError(text);
  throw std::runtime_error(text.toStdString());
}

}  // namespace

TPropertyStorage::TPropertyStorage(const QString& path) : path_(path) {
  const RegularFile::Result file = RegularFile::Read(path_, FileSizeCaps::kSettings);
  // Never replaced unread: the user's settings would be gone.
  if (file.refused()) fail(QStringLiteral("Unable to read settings file <%1>: %2").arg(path_, file.reason));
  if (file.read()) {
    document_.read(file.bytes);
    if (document_.damage() != IniDocument::Damage::None) refuseOrKeepDamagedFile(file.bytes);
  }
  if (document_.encoding() != TextEncoding::Utf8WithBom) {
    document_.setEncoding(TextEncoding::Utf8WithBom);
    // A full disk at the first start: the run goes on with the settings in
    // memory, and the exit tries once more.
    QString reason;
    // The save itself names the file on standard error.
    if (!save(&reason)) Log::error(QStringLiteral("Settings: ") + SavedFile::FailureText(path_, reason));
  }
  instance = this;
  if (!document_.hasSection(QStringLiteral("FirstTimeEver"))) FirstRun = true;
}

void TPropertyStorage::refuseOrKeepDamagedFile(const QByteArray& bytes) {
  if (document_.damage() == IniDocument::Damage::Junk) {
    // Binary data, or text of an encoding nobody can tell: a fresh file in its
    // place would lose every setting, the music roots with them, and a first
    // start would follow that resets the user's other files. So nothing is
    // written, and the run stops here.
    fail(QStringLiteral("Unable to read settings file <%1>: line %2 is no setting - kept as it is")
             .arg(path_)
             .arg(document_.junkLine()));
  }
  // Nothing is lost: the keys stay under the nameless section.
  const QString copyPath = path_ + QStringLiteral(".bad");
  QString reason;
  const bool kept = SavedFile::Save(copyPath, bytes, &reason);
  Log::error(QStringLiteral("Settings: Keys before the first section of <%1> kept under section <>; "
                            "the file as it was is kept as <%2>")
                 .arg(path_, kept ? copyPath : QStringLiteral("(not kept: %1)").arg(reason)));
}

TPropertyStorage::~TPropertyStorage() {
  // No caller may reach a deleted store: later reads get their defaults.
  if (instance == this) instance = nullptr;
  if (!closed_) Close();
}

bool TPropertyStorage::Close() {
  if (instance == this) instance = nullptr;
  closed_ = true;
  QString reason;
  // A save that hangs (a disk that stopped answering) must not hold up the
  // exit: the last content is queued behind it, so the file still ends with
  // the newest should the disk answer before the process ends.
  if (!saver_.WaitUntilSaved(QDeadlineTimer(kExitThreadWaitMs))) {
    Log::error(QStringLiteral("Settings: Unable to write settings file <%1> - the save before it did not end "
                              "within %2 ms")
                   .arg(path_)
                   .arg(kExitThreadWaitMs));
    saver_.Save(path_, document_.fileBytes(),
                QStringLiteral("Settings: Unable to write settings file <%1> - ").arg(path_) +
                    SavedFile::FailureText(path_, QString()),
                kPrivateMode);
    return false;
  }
  if (save(&reason)) return true;
  const QString text = QStringLiteral("Settings: Unable to write settings file <%1> - %2")
                           .arg(path_, SavedFile::FailureText(path_, reason));
  // The save itself named the file on standard error.
  Log::error(text);
  return false;
}

bool TPropertyStorage::Save(QString* reason) {
  // A save still queued would otherwise land after this one.
  saver_.WaitUntilSaved();
  return save(reason);
}

void TPropertyStorage::SaveInBackground(const QString& failureLine) {
  saver_.Save(path_, document_.fileBytes(), failureLine, kPrivateMode);
}

bool TPropertyStorage::WaitUntilSaved(QDeadlineTimer deadline) { return saver_.WaitUntilSaved(deadline); }

bool TPropertyStorage::save(QString* reason) const {
  return SavedFile::Save(path_, document_.fileBytes(), reason, kPrivateMode);
}

TPropertyStorage* TPropertyStorage::Instance() { return instance; }

std::optional<QString> TPropertyStorage::StoredValue(const QString& section, const QString& key) {
  if (!instance) {
    Log::error(QStringLiteral("Settings: Read of <%1/%2> without a settings store").arg(section, key));
    return std::nullopt;
  }
  return instance->document_.value(section, key);
}

bool TPropertyStorage::WritesBlocked() { return !instance || restartCmd == kResetSettings; }

QString TPropertyStorage::ReadString(const QString& section, const QString& key, const QString& def) {
  if (const auto value = StoredValue(section, key)) return *value;
  WriteString(section, key, def);
  return def;
}

int TPropertyStorage::ReadInteger(const QString& section, const QString& key, int def) {
  if (const auto value = StoredValue(section, key)) {
    return IniDocument::parseInteger(*value).value_or(def);
  }
  WriteInteger(section, key, def);
  return def;
}

float TPropertyStorage::ReadFloat(const QString& section, const QString& key, float def) {
  if (const auto value = StoredValue(section, key)) {
    return float(IniDocument::parseFloat(*value).value_or(def));
  }
  WriteFloat(section, key, def);
  return def;
}

bool TPropertyStorage::ReadBool(const QString& section, const QString& key, bool def) {
  if (const auto value = StoredValue(section, key)) {
    return IniDocument::parseInteger(*value).value_or(def ? 1 : 0) != 0;
  }
  WriteBool(section, key, def);
  return def;
}

void TPropertyStorage::WriteString(const QString& section, const QString& key, const QString& value) {
  if (WritesBlocked()) return;
  instance->document_.writeString(section, key, value);
}

void TPropertyStorage::WriteInteger(const QString& section, const QString& key, int value) {
  if (WritesBlocked()) return;
  instance->document_.writeInteger(section, key, value);
}

void TPropertyStorage::WriteFloat(const QString& section, const QString& key, float value) {
  if (WritesBlocked()) return;
  // The single-precision value widened to double: 0.85 is stored as 0.850000023841858.
  instance->document_.writeFloat(section, key, double(value));
}

void TPropertyStorage::WriteBool(const QString& section, const QString& key, bool value) {
  if (WritesBlocked()) return;
  instance->document_.writeBool(section, key, value);
}

void TPropertyStorage::SaveFormPosition(const QWidget* form) {
  if (WritesBlocked()) return;
  const QString section = form->objectName();
  QRect saved(form->pos(), form->size());
  // A window that was only fitted onto a smaller screen and not moved since keeps the
  // position it was given on the larger one.
  if (form->property(kShownGeometry).toRect() == saved) saved = form->property(kStoredGeometry).toRect();
  WriteInteger(section, QStringLiteral("Top"), saved.top());
  WriteInteger(section, QStringLiteral("Left"), saved.left());
  WriteInteger(section, QStringLiteral("Width"), saved.width());
  WriteInteger(section, QStringLiteral("Height"), saved.height());
}

void TPropertyStorage::RestoreFormPosition(QWidget* form, bool positionOnly) {
  const QWidget* mainForm = GetFactory()->GetMainWindow();
  RestoreFormPosition(form, positionOnly, mainForm ? mainForm->size() : QSize(0, 0));
}

void TPropertyStorage::RestoreFormPosition(QWidget* form, bool positionOnly, QSize mainFormSize) {
  const QString section = form->objectName();
  // Integer division truncates toward zero, as the defaults require.
  const int defaultLeft = (mainFormSize.width() - form->width()) / 2;
  const int defaultTop = (mainFormSize.height() - form->height()) / 2;
  const int top = ReadInteger(section, QStringLiteral("Top"), defaultTop);
  const int left = ReadInteger(section, QStringLiteral("Left"), defaultLeft);
  QRect stored(left, top, form->width(), form->height());
  if (!positionOnly) {
    stored.setWidth(ReadInteger(section, QStringLiteral("Width"), form->width()));
    stored.setHeight(ReadInteger(section, QStringLiteral("Height"), form->height()));
  }
  // The position is the frame's; the frame a shown window already has must fit as well.
  const QRect inner = form->geometry();
  const QRect outer = form->frameGeometry();
  const QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
  const QRect area = ScreenFit::AreaAt(stored.center(), form);
  const QRect fitted = ScreenFit::Inside(QRect(stored.topLeft(), stored.size() + frame), area);
  const QRect shown(fitted.topLeft(), fitted.size() - frame);
  form->move(shown.topLeft());
  if (shown.size() != form->size()) form->resize(shown.size());
  form->setProperty(kStoredGeometry, stored);
  form->setProperty(kShownGeometry, QRect(form->pos(), form->size()));
}
