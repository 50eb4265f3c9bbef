// The song editing commands in the window: their menus and keys, the library
// browser's right click and collapse, and the forwarders under the window's
// command names. The work itself is SongEditCommands'.

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "controls/TQuivLibraryControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "jukebox/Jukebox.h"
#include "jukebox/partners/JukeboxEditPartners.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "library/MoveMenus.h"
#include "library/SongEditCommands.h"
#include "library/TCoverHandler.h"
#include "mainwindow/MainFormSongEditWindow.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
// A rating's picture: that many gold stars.
QIcon starsIcon(int stars) {
  QPixmap picture(16 * 5, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(0xf0, 0xc0, 0x30));
  QFont font = painter.font();
  font.setPixelSize(14);
  painter.setFont(font);
  for (int i = 0; i < stars; ++i) painter.drawText(QRect(i * 16, 0, 16, 16), Qt::AlignCenter, QString(QChar(0x2605)));
  return QIcon(picture);
}

QMenu* subMenu(QMenu* parent, const QString& caption, const char* name) {
  auto* menu = new QMenu(Translate(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}
}  // namespace

void TMainForm::ConnectSongEdits() {
  moveToOtherRootMenu_ = subMenu(libraryMenu_, QStringLiteral("Move to other root"), "MoveToOtherRoot");
  songEditWindow_ = std::make_unique<MainFormSongEditWindow>(
      *this, *ui_->QuivLibraryControl, *ui_->QuivSongControl, *player_, *settingsForm_,
      jukebox_.EditPartners(), jukebox_.Duplicates(), *libraryMenu_, *moveToOtherRootMenu_);
  songEdits_ = std::make_unique<SongEditCommands>(*songEditWindow_, library_->Target(), library_->Edits(),
                                                  jukebox_.EditPartners(), *GetFactory()->GetCoverHandler());

  // The library menu: "Random play", the (de)selection, the move, then "Delete all".
  libraryMenu_->addSeparator();
  libraryMenu_->addMenu(moveToOtherRootMenu_);
  libraryMenu_->addSeparator();
  libraryMenu_->addAction(ui_->Deleteall1);
  connect(moveToOtherRootMenu_, &QMenu::triggered, this,
          [this](QAction* item) { songEdits_->MoveToOtherRootClick(MoveMenuTargetIndex(item)); });
  connect(ui_->Deleteall1, &QAction::triggered, this, [this] { Deleteall1Click(); });
  connect(ui_->QuivLibraryControl, &TQuivListControl::OnMouseUp, this,
          [this](TQuivListControl*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
            QuivLibraryControlMouseUp(button, ui_->QuivLibraryControl->mapToGlobal(QPoint(x, y)));
          });
  connect(ui_->QuivLibraryControl, &TQuivListControl::OnCollapse, this, [this] { QuivLibraryControlCollapse(); });

  // The song commands in the lists' menu, beside the move of a song.
  tagsMenu_ = subMenu(mainMenu_, QStringLiteral("ID3 Tags"), "ID3TagsMenu");
  tagsMenu_->addActions({ui_->ChangeID3TagAction, ui_->EditID3Tagforallsongs1});
  ratingsMenu_ = subMenu(mainMenu_, QStringLiteral("Ratings"), "RatingsMenu");
  const std::pair<QAction*, int> ratings[] = {{ui_->rating5Action, 5}, {ui_->rating4Action, 4},
                                              {ui_->rating3Action, 3}, {ui_->rating2Action, 2},
                                              {ui_->rating1Action, 1}, {ui_->ratingClearAction, 0}};
  for (const auto& [action, stars] : ratings) {
    if (stars == 0) ratingsMenu_->addSeparator();
    if (stars > 0) action->setIcon(starsIcon(stars));
    ratingsMenu_->addAction(action);
    // Not among the configurable keys: the window carries Ctrl+0 to Ctrl+5 itself.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + stars)));
    connect(action, &QAction::triggered, this, [this, stars] { songRatingClick(stars); });
  }
  ui_->ChangeID3TagAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  for (QAction* keyed : tagsMenu_->actions() + ratingsMenu_->actions()) {
    if (keyed->shortcut().isEmpty()) continue;
    keyed->setShortcutContext(Qt::WindowShortcut);
    addAction(keyed);
  }
  deleteMenu_ = subMenu(mainMenu_, QStringLiteral("Delete"), "DeleteMenu");
  deleteMenu_->addAction(ui_->DeleteAction);
  findCoverMenu_ = subMenu(mainMenu_, QStringLiteral("Find cover art"), "FindCoverArtMenu");
  findCoverMenu_->addActions({ui_->FindCoverArtAll, ui_->FindCoverArtSingle});
  removeCoverMenu_ = subMenu(mainMenu_, QStringLiteral("Remove cover art"), "RemoveCoverArtMenu");
  removeCoverMenu_->addActions({ui_->Removecoverartfromallsongs, ui_->Removecoverartfromselectedsongonly});

  QAction* before = moveToRootMenu_->menuAction();
  mainMenu_->insertMenu(before, tagsMenu_);
  mainMenu_->insertMenu(before, ratingsMenu_);
  mainMenu_->insertAction(before, ui_->RenameAction);
  mainMenu_->insertMenu(before, deleteMenu_);
  QAction* after = mainMenu_->actions().value(mainMenu_->actions().indexOf(before) + 1);
  mainMenu_->insertActions(after, {ui_->Findduplicates1, ui_->AddCoverArt});
  mainMenu_->insertMenu(after, findCoverMenu_);
  mainMenu_->insertMenu(after, removeCoverMenu_);

  using Scope = SongEditCommands::CoverScope;
  connect(ui_->ChangeID3TagAction, &QAction::triggered, this, [this] { menuChangeID3TagsClick(); });
  connect(ui_->EditID3Tagforallsongs1, &QAction::triggered, this, [this] { EditID3Tagforallsongs1Click(); });
  connect(ui_->RenameAction, &QAction::triggered, this, [this] { RenameFile1Click(); });
  connect(ui_->DeleteAction, &QAction::triggered, this, [this] { Delete1Click(); });
  connect(ui_->Findduplicates1, &QAction::triggered, this, [this] { Findduplicates1Click(); });
  connect(ui_->AddCoverArt, &QAction::triggered, this, [this] { AddCoverArtClick(); });
  connect(ui_->FindCoverArtAll, &QAction::triggered, this, [this] { FindCoverArtClick(Scope::AllSongs); });
  connect(ui_->FindCoverArtSingle, &QAction::triggered, this, [this] { FindCoverArtClick(Scope::SelectedSong); });
  connect(ui_->Removecoverartfromallsongs, &QAction::triggered, this,
          [this] { RemovecoverartClick(Scope::AllSongs); });
  connect(ui_->Removecoverartfromselectedsongonly, &QAction::triggered, this,
          [this] { RemovecoverartClick(Scope::SelectedSong); });
}

// The song commands apply to the song list only; their keys stay on.
QList<QAction*> TMainForm::SongListMenuItems() const {
  return {tagsMenu_->menuAction(),  ratingsMenu_->menuAction(),     ui_->RenameAction,
          deleteMenu_->menuAction(), ui_->Findduplicates1,          ui_->AddCoverArt,
          findCoverMenu_->menuAction(), removeCoverMenu_->menuAction()};
}

SongEditCommands& TMainForm::SongEdits() { return *songEdits_; }

void TMainForm::menuChangeID3TagsClick() { songEdits_->menuChangeID3TagsClick(); }
void TMainForm::EditID3Tagforallsongs1Click() { songEdits_->EditID3Tagforallsongs1Click(); }
void TMainForm::SelectSong(const TSongPtr& song) { songEdits_->SelectSong(song); }
void TMainForm::Delete1Click() { songEdits_->Delete1Click(); }
void TMainForm::Deleteall1Click() { songEdits_->Deleteall1Click(); }
void TMainForm::RenameFile1Click() { songEdits_->RenameFile1Click(); }
void TMainForm::AddCoverArtClick() { songEdits_->AddCoverArtClick(); }
void TMainForm::FindCoverArtClick(SongEditCommands::CoverScope scope) { songEdits_->FindCoverArtClick(scope); }
void TMainForm::SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs) {
  songEdits_->SetCoverArt(song, picture, allSongs);
}
void TMainForm::RemovecoverartClick(SongEditCommands::CoverScope scope) { songEdits_->RemovecoverartClick(scope); }
void TMainForm::QuivLibraryControlCollapse() { songEdits_->QuivLibraryControlCollapse(); }
void TMainForm::QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt) {
  songEdits_->QuivLibraryControlMouseUp(button, globalAt);
}
void TMainForm::ShowNotSupportedHint() { songEdits_->ShowNotSupportedHint(); }
void TMainForm::songRatingClick(int stars) { songEdits_->songRatingClick(stars); }
void TMainForm::SetRating(const TSongPtr& song, int stars) { songEdits_->SetRating(song, stars); }
void TMainForm::Findduplicates1Click() { songEdits_->Findduplicates1Click(); }
