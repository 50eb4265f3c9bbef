#include "playback/TSpectrumPanel.h"

TSpectrumPanel::TSpectrumPanel(QWidget* parent) : QWidget(parent) {}

TSpectrumPanel::~TSpectrumPanel() = default;
