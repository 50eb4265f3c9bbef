#pragma once
// The playlist manager's dark look, set by palette: its parts take it over
// without a style sheet, which would restyle every one of their children and
// costs far more memory. Dialogs opened over the window keep the usual look.

class QWidget;

namespace ManagerLook {

// Colours for window and children; the buttons of topBar become flat bold captions.
void Apply(QWidget* window, QWidget* topBar);

}  // namespace ManagerLook
