#pragma once
// The status text as the window title: short texts whole with a trailing blank, long ones cut.

#include <QString>

// Under 60 characters: the text and a blank; else its first 56 characters and "... ".
QString InfoTitle(const QString& text);
