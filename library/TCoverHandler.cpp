#include "library/TCoverHandler.h"

TCoverHandler::TCoverHandler() = default;

TCoverHandler::~TCoverHandler() = default;
