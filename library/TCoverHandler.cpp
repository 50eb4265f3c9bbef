#include "library/TCoverHandler.h"

TCoverHandler::TCoverHandler() = default;

TCoverHandler::~TCoverHandler() = default;

void TCoverHandler::Lock() { lock_.lock(); }

void TCoverHandler::Unlock() { lock_.unlock(); }

QImage TCoverHandler::DrawCover(const TSongPtr&, int, QPainter&, QImage&) { return {}; }
