#include "platform/video/VideoPlayer.h"

VideoPlayer::VideoPlayer(QWidget* parent) : QWidget(parent) {}

VideoPlayer::~VideoPlayer() = default;
