#include "controls/TTouchKeyboard.h"

TTouchKeyboard::TTouchKeyboard(QWidget* parent) : QWidget(parent) {}
TTouchKeyboard::~TTouchKeyboard() = default;
void TTouchKeyboard::LoadLayoutFile(const QString&) {}
void TTouchKeyboard::UsePasswordLayout() {}
