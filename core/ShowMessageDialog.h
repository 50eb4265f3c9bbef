#pragma once

#include <QString>

// A logged modal message box. Flags: 16 error, 48 warning, 64 information
// (OK only), 4 Yes/No. Returns 1 (OK), 6 (Yes) or 7 (No).
int ShowMessageDialog(const QString& text, const QString& caption, int flags);
