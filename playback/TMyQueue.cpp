#include "playback/TMyQueue.h"

TMyQueue::TMyQueue(QWidget* parent) : TQuivListControl(parent) {}

TMyQueue::~TMyQueue() = default;

void TMyQueue::ListChanged() {}

int TMyQueue::CalculateItemHeight() { return 50; }

void TMyQueue::BeginUpdate() {}

void TMyQueue::EndUpdate() {}
