/*
 * Shows the outcome of an update check and, on a click, opens the download page. UpdateLink1Click
 * fetches a small link file, saves it, reads it back and hands its text to LaunchURL, which passes
 * only web addresses on to the browser. A failure on the way is logged and ends the click. The
 * window's position is restored on each showing and saved in done().
 */
#include "network/TUpdatesForm.h"

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include "controls/TWindowMagnet.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "library/FormTexts.h"
#include "network/WebSites.h"
#include "platform/desktop/OpenWebPage.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/network/HttpDownload.h"
#include "ui_TUpdatesForm.h"

namespace {

constexpr int kUpdatesMagnetRange = 20;

}  // namespace

TUpdatesForm::TUpdatesForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TUpdatesForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("UpdatesForm"));
  setFixedSize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  // The outcome line is the check's own text; only the fixed captions are translated here.
  captions_ = std::make_unique<FormTexts>(this, QList<QWidget*>{ui_->revisionsLabel, ui_->UpdateLink1});
  magnet_ = new TWindowMagnet(this, kUpdatesMagnetRange);
  connect(ui_->UpdateLink1, &QPushButton::clicked, this, &TUpdatesForm::UpdateLink1Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
TUpdatesForm::~TUpdatesForm() = default;

void TUpdatesForm::SetAvailableText(const QString& text) { ui_->availableLabel->setText(text); }

void TUpdatesForm::SetRevisions(const QString& revisions) { ui_->RevisionsEdit->setPlainText(revisions); }

QString TUpdatesForm::AvailableText() const { return ui_->availableLabel->text(); }

QString TUpdatesForm::Revisions() const { return ui_->RevisionsEdit->toPlainText(); }

void TUpdatesForm::UpdateLink1Click() {
  const QString file = DATADIR + QStringLiteral("/download.url");
  const QUrl address(UpdateSiteAddress() + QStringLiteral("/download/download.url"));
  HttpDownload download;
  // The local loop makes the click wait while the window goes on painting. User input is held back
  // meanwhile, so a second click cannot start another download inside this one.
  QEventLoop loop;
  connect(&download, &HttpDownload::finished, &loop, &QEventLoop::quit);
  download.Start(address, kMaxLinkFileBytes, kTimeoutMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!download.Succeeded()) {
    Log::message(QStringLiteral("UpdateLink1Click: Unable to get <") + address.toString() + QStringLiteral(">: ") +
                 download.ErrorText());
    return;
  }
  QString reason;
  if (!SavedFile::Save(file, download.Body(), &reason)) {
    Log::message(SavedFile::FailureText(file, reason));
    return;
  }
  QFile saved(file);
  if (!saved.open(QIODevice::ReadOnly)) {
    Log::message(QStringLiteral("UpdateLink1Click: Unable to read <") + file + QStringLiteral(">"));
    return;
  }
  LaunchURL(QString::fromLatin1(saved.readAll()));
}

bool TUpdatesForm::LaunchURL(const QString& text) {
  // trimmed() takes off the line end a text file may carry after the address.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    Log::message(QStringLiteral("LaunchURL: not a web address, nothing opened: <") + text.trimmed() +
                 QStringLiteral(">"));
    return false;
  }
  return OpenWebPage(url);
}

void TUpdatesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  captions_->Translate();
  ui_->UpdateLink1->setEnabled(true);
  TPropertyStorage::RestoreFormPosition(this, true);
}

// accept(), reject() and closing the window all pass through done(), so one save here serves them
// all.
void TUpdatesForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}
