#include "utility/files/IterateDirectoryHandler.h"

void IterateDirectoryHandler::HandleCacheClassIter(const unsigned short*, const unsigned short*) {}

void IterateDirectoryHandler::HandleCacheClassIterAbsolute(const unsigned short*, const unsigned short*) {}
