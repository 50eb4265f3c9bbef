#pragma once
// Opens a web page in the desktop's browser, the one way the player hands an
// address to the desktop. Only http and https addresses are opened: a file or
// another scheme would start whatever program the desktop links to it.

class QUrl;

// False, logged, when the address is refused or the desktop could not open it.
bool OpenWebPage(const QUrl& url);
