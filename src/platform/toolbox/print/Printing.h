#pragma once

#include "platform/toolbox/core/MacErrors.h"

// The print sessions and page formats of the headless host. There is no printer: a session
// offers the one default page, US Letter at 72 dots per inch with quarter-inch margins.
struct PMRect {
    double top;
    double left;
    double bottom;
    double right;
};

struct OpaquePMPrintSession;
using PMPrintSession = OpaquePMPrintSession*;
struct OpaquePMPageFormat;
using PMPageFormat = OpaquePMPageFormat*;

OSStatus PMCreateSession(PMPrintSession* session);
OSStatus PMCreatePageFormat(PMPageFormat* format);
// Makes the format the session's default page.
OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format);
// The whole paper in the coordinates of the imageable area, whose top-left is the origin.
OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* pageRect);
// Disposes of a session or a page format.
OSStatus PMRelease(void* object);
