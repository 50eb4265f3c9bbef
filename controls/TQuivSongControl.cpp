#include "controls/TQuivSongControl.h"

TQuivSongControl::TQuivSongControl(QWidget* parent) : TQuivListControl(parent) {}

TQuivSongControl::~TQuivSongControl() = default;

void TQuivSongControl::ListChanged() {}

int TQuivSongControl::CalculateItemHeight() { return 50; }

void TQuivSongControl::BeginUpdate() {}

void TQuivSongControl::EndUpdate() {}
