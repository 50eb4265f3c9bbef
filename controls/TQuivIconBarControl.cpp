#include "controls/TQuivIconBarControl.h"

TQuivIconBarControl::TQuivIconBarControl(QWidget* parent) : QWidget(parent) {}

TQuivIconBarControl::~TQuivIconBarControl() = default;
