#pragma once
// Values the main window's files share.

#include <QString>

// The ini sections the main window keeps its own values in.
inline const QString kMainFormSection = QStringLiteral("TMainForm");
inline const QString kCreditModeSection = QStringLiteral("CreditMode");

// Where long-lived secondary windows (covers, spectrum, overlays) wait off-screen while not in use.
constexpr int kParkedLeft = -6000;
