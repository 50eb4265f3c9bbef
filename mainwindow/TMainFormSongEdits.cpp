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
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormMenus.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormSongEditWindow.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
// A rating's picture: that many gold stars.
QIcon starsIcon(int stars) {
  // The picture is five cells of 16 pixels wide whatever the rating, so the icons share one size
  // and the stars line up at the left. For 3 stars the cells at x = 0, 16 and 32 are drawn, and
  // the pixels from 48 to 79 stay transparent.
  QPixmap picture(16 * 5, 16);
  // A new pixmap's contents are undefined until it is filled.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(0xf0, 0xc0, 0x30));
  QFont font = painter.font();
  // A size in pixels, not points, keeps the star inside its 16 pixel cell whatever the screen's
  // resolution.
  font.setPixelSize(14);
  painter.setFont(font);
  for (int i = 0; i < stars; ++i)
    painter.drawText(QRect(i * 16, 0, 16, 16), Qt::AlignCenter, QString(QChar(0x2605)));
  return QIcon(picture);
}

// The parent owns the new menu but does not show it: the caller still has to add or insert it.
// Only the caption is translated, so the object name stays the same in every language.
QMenu* subMenu(QMenu* parent, const QString& caption, const char* name) {
  auto* menu = new QMenu(Translate(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}
}  // namespace

// Builds the song editing objects and then the menus that drive them. The library menu, the main
// menu with its move entry, the player, the settings form and the library must be in place
// already, since they are dereferenced here. The order at the start is fixed too: the edit window
// takes a reference to the move menu, and the edit commands take one to the edit window.
void MainFormAssembly::ConnectSongEdits() {
  parts_->moveToOtherRootMenu =
      subMenu(parts_->libraryMenu, QStringLiteral("Move to other root"), "MoveToOtherRoot");
  parts_->songEditWindow = std::make_unique<MainFormSongEditWindow>(
      *window_, *ui_->QuivLibraryControl, *ui_->QuivSongControl, *parts_->player, *parts_->settingsForm,
      jukebox_.EditPartners(), jukebox_.Duplicates(), *parts_->libraryMenu, *parts_->moveToOtherRootMenu);
  parts_->songEdits = std::make_unique<SongEditCommands>(*parts_->songEditWindow, parts_->library->Target(),
                                                         parts_->library->Edits(), jukebox_.EditPartners(),
                                                         *GetFactory()->GetCoverHandler());

  // The library menu: "Random play", the (de)selection, the move, then "Delete all".
  parts_->libraryMenu->addSeparator();
  parts_->libraryMenu->addMenu(parts_->moveToOtherRootMenu);
  parts_->libraryMenu->addSeparator();
  parts_->libraryMenu->addAction(ui_->Deleteall1);
  // One connection on the menu serves all of its items, so items added to it later need no wiring
  // of their own. The item that was picked is turned into a target index at that moment.
  QObject::connect(parts_->moveToOtherRootMenu, &QMenu::triggered, window_, [this](QAction* item) {
    parts_->songEdits->MoveToOtherRootClick(MoveMenuTargetIndex(item));
  });
  QObject::connect(ui_->Deleteall1, &QAction::triggered, window_, [this] { window_->Deleteall1Click(); });
  QObject::connect(ui_->QuivLibraryControl, &TQuivListControl::OnMouseUp, window_,
                   [this](TQuivListControl*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                     // The control reports the mouse position in its own coordinates, and the
                     // handler expects a global one.
                     window_->QuivLibraryControlMouseUp(button,
                                                        ui_->QuivLibraryControl->mapToGlobal(QPoint(x, y)));
                   });
  QObject::connect(ui_->QuivLibraryControl, &TQuivListControl::OnCollapse, window_,
                   [this] { window_->QuivLibraryControlCollapse(); });

  // The song commands in the lists' menu, beside the move of a song.
  parts_->tagsMenu = subMenu(parts_->mainMenu, QStringLiteral("ID3 Tags"), "ID3TagsMenu");
  parts_->tagsMenu->addActions({ui_->ChangeID3TagAction, ui_->EditID3Tagforallsongs1});
  parts_->ratingsMenu = subMenu(parts_->mainMenu, QStringLiteral("Ratings"), "RatingsMenu");
  const std::pair<QAction*, int> ratings[] = {{ui_->rating5Action, 5}, {ui_->rating4Action, 4},
                                              {ui_->rating3Action, 3}, {ui_->rating2Action, 2},
                                              {ui_->rating1Action, 1}, {ui_->ratingClearAction, 0}};
  // The star count drives the whole row: 5 gives five stars, Ctrl+5 and a call with 5, as the
  // digit key codes follow each other from Key_0. The row with 0 comes last, so its separator sets
  // the clearing entry apart from the ratings, and it gets Ctrl+0 but no icon.
  for (const auto& [action, stars] : ratings) {
    if (stars == 0) parts_->ratingsMenu->addSeparator();
    if (stars > 0) action->setIcon(starsIcon(stars));
    parts_->ratingsMenu->addAction(action);
    // Not among the configurable keys: the window carries Ctrl+0 to Ctrl+5 itself.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + stars)));
    QObject::connect(action, &QAction::triggered, window_,
                     [this, stars] { window_->songRatingClick(stars); });
  }
  ui_->ChangeID3TagAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  // Adding the actions to the window makes their keys work while the menus are closed. This has to
  // come after the shortcuts are set above, because entries without one, such as the separator in
  // the ratings menu, are skipped.
  for (QAction* keyed : parts_->tagsMenu->actions() + parts_->ratingsMenu->actions()) {
    if (keyed->shortcut().isEmpty()) continue;
    // Window context lets the key work wherever the focus is inside the window.
    keyed->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(keyed);
  }
  parts_->deleteMenu = subMenu(parts_->mainMenu, QStringLiteral("Delete"), "DeleteMenu");
  parts_->deleteMenu->addAction(ui_->DeleteAction);
  parts_->findCoverMenu = subMenu(parts_->mainMenu, QStringLiteral("Find cover art"), "FindCoverArtMenu");
  parts_->findCoverMenu->addActions({ui_->FindCoverArtAll, ui_->FindCoverArtSingle});
  parts_->removeCoverMenu =
      subMenu(parts_->mainMenu, QStringLiteral("Remove cover art"), "RemoveCoverArtMenu");
  parts_->removeCoverMenu->addActions(
      {ui_->Removecoverartfromallsongs, ui_->Removecoverartfromselectedsongonly});

  // The move entry is the anchor: the editing commands go in front of it and the duplicate and
  // cover commands behind it. Inserting before the same action each time keeps the entries in the
  // order of the calls: tags, ratings, rename, delete, then the move.
  QAction* before = parts_->moveToRootMenu->menuAction();
  parts_->mainMenu->insertMenu(before, parts_->tagsMenu);
  parts_->mainMenu->insertMenu(before, parts_->ratingsMenu);
  parts_->mainMenu->insertAction(before, ui_->RenameAction);
  parts_->mainMenu->insertMenu(before, parts_->deleteMenu);
  // The entry after the move is looked up only now, since the inserts above have shifted the
  // positions. If the move was the sole entry, it now stands at index 4, and index 5 is past the
  // end. The lookup then yields null, and Qt appends when the action to insert before is null.
  QAction* after = parts_->mainMenu->actions().value(parts_->mainMenu->actions().indexOf(before) + 1);
  parts_->mainMenu->insertActions(after, {ui_->Findduplicates1, ui_->AddCoverArt});
  parts_->mainMenu->insertMenu(after, parts_->findCoverMenu);
  parts_->mainMenu->insertMenu(after, parts_->removeCoverMenu);

  using Scope = SongEditCommands::CoverScope;
  // The triggers go to the window's own command methods, which forward to the edit commands, so a
  // menu click and a direct call of the window's method take the same path.
  QObject::connect(ui_->ChangeID3TagAction, &QAction::triggered, window_,
                   [this] { window_->menuChangeID3TagsClick(); });
  QObject::connect(ui_->EditID3Tagforallsongs1, &QAction::triggered, window_,
                   [this] { window_->EditID3Tagforallsongs1Click(); });
  QObject::connect(ui_->RenameAction, &QAction::triggered, window_, [this] { window_->RenameFile1Click(); });
  QObject::connect(ui_->DeleteAction, &QAction::triggered, window_, [this] { window_->Delete1Click(); });
  QObject::connect(ui_->Findduplicates1, &QAction::triggered, window_,
                   [this] { window_->Findduplicates1Click(); });
  QObject::connect(ui_->AddCoverArt, &QAction::triggered, window_, [this] { window_->AddCoverArtClick(); });
  QObject::connect(ui_->FindCoverArtAll, &QAction::triggered, window_,
                   [this] { window_->FindCoverArtClick(Scope::AllSongs); });
  QObject::connect(ui_->FindCoverArtSingle, &QAction::triggered, window_,
                   [this] { window_->FindCoverArtClick(Scope::SelectedSong); });
  QObject::connect(ui_->Removecoverartfromallsongs, &QAction::triggered, window_,
                   [this] { window_->RemovecoverartClick(Scope::AllSongs); });
  QObject::connect(ui_->Removecoverartfromselectedsongonly, &QAction::triggered, window_,
                   [this] { window_->RemovecoverartClick(Scope::SelectedSong); });
}

// The song commands apply to the song list only; their keys stay on.
QList<QAction*> MainFormMenus::SongListMenuItems() const {
  // Submenus are represented by their menu actions, so the caller can treat them and the plain
  // commands alike. The menus are dereferenced here, so ConnectSongEdits must have run. The move
  // entry is not part of the list.
  return {parts_->tagsMenu->menuAction(),
          parts_->ratingsMenu->menuAction(),
          ui_->RenameAction,
          parts_->deleteMenu->menuAction(),
          ui_->Findduplicates1,
          ui_->AddCoverArt,
          parts_->findCoverMenu->menuAction(),
          parts_->removeCoverMenu->menuAction()};
}

// The reference points to an object owned by the parts, so it must not outlive them.
SongEditCommands& TMainForm::SongEdits() { return *parts_->songEdits; }

// Like the forwarders below, this uses the edit commands without a null check, so none of them may
// be called before ConnectSongEdits has created the object.
void TMainForm::menuChangeID3TagsClick() { parts_->songEdits->menuChangeID3TagsClick(); }
void TMainForm::EditID3Tagforallsongs1Click() { parts_->songEdits->EditID3Tagforallsongs1Click(); }
void TMainForm::SelectSong(const TSongPtr& song) { parts_->songEdits->SelectSong(song); }
void TMainForm::Delete1Click() { parts_->songEdits->Delete1Click(); }
void TMainForm::Deleteall1Click() { parts_->songEdits->Deleteall1Click(); }
void TMainForm::RenameFile1Click() { parts_->songEdits->RenameFile1Click(); }
void TMainForm::AddCoverArtClick() { parts_->songEdits->AddCoverArtClick(); }
void TMainForm::FindCoverArtClick(SongEditCommands::CoverScope scope) {
  parts_->songEdits->FindCoverArtClick(scope);
}
void TMainForm::SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs) {
  parts_->songEdits->SetCoverArt(song, picture, allSongs);
}
void TMainForm::RemovecoverartClick(SongEditCommands::CoverScope scope) {
  parts_->songEdits->RemovecoverartClick(scope);
}
void TMainForm::QuivLibraryControlCollapse() { parts_->songEdits->QuivLibraryControlCollapse(); }
// The position is already global: the connection maps it before calling.
void TMainForm::QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt) {
  parts_->songEdits->QuivLibraryControlMouseUp(button, globalAt);
}
void TMainForm::ShowNotSupportedHint() { parts_->songEdits->ShowNotSupportedHint(); }
// Takes only the star count, from 0 for the clearing entry to 5, and leaves the choice of song to
// the edit commands. SetRating is the variant for a caller that names the song itself.
void TMainForm::songRatingClick(int stars) { parts_->songEdits->songRatingClick(stars); }
void TMainForm::SetRating(const TSongPtr& song, int stars) { parts_->songEdits->SetRating(song, stars); }
void TMainForm::Findduplicates1Click() { parts_->songEdits->Findduplicates1Click(); }
