#include "framework/application/UMMCursor.h"

bool UMMCursor::sInAnimatedCursor = false;
int32_t UMMCursor::sSuspendCount = 0;
