#pragma once
// The two web sites the player asks: the cover-art site of the cover finder
// and the maker's update site. Each is a compiled default that an environment
// variable replaces (QORVANE_COVER_SITE, QORVANE_UPDATE_SITE), so a check can
// point the running program at a local server. Scheme and host, no trailing "/".

#include <QString>

QString CoverSiteAddress();
QString UpdateSiteAddress();
