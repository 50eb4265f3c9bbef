#pragma once

// Brings the data folder's configuration up to date with the installation:
// the installer's flag file, the default files and the languages folder, the
// Media Center entry files, and the font files of an old configuration.
// configVersion is the "Config version" the settings held at start-up (-1
// when missing). Errors are logged; start-up always goes on.
void CheckConfiguration(int configVersion);
