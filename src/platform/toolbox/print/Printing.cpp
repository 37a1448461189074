#include "platform/toolbox/print/Printing.h"

namespace {

// [points] US Letter and the margins of its imageable area.
constexpr double kPaperWidth = 612;
constexpr double kPaperHeight = 792;
constexpr double kMargin = 18;

} // namespace

// Both kinds of object share one record so that PMRelease can tell them apart.
struct PMObject {
    enum class Kind { Session, PageFormat } kind;
    PMRect adjustedPageRect{0, 0, 0, 0}; // of a page format
};

struct OpaquePMPrintSession : PMObject {};

struct OpaquePMPageFormat : PMObject {};

OSStatus PMCreateSession(PMPrintSession* session) {
    if (session == nullptr)
        return paramErr;
    *session = new OpaquePMPrintSession{{PMObject::Kind::Session}};
    return 0;
}

OSStatus PMCreatePageFormat(PMPageFormat* format) {
    if (format == nullptr)
        return paramErr;
    *format = new OpaquePMPageFormat{{PMObject::Kind::PageFormat}};
    return 0;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format) {
    if (session == nullptr || format == nullptr)
        return paramErr;
    format->adjustedPageRect = PMRect{-kMargin, -kMargin, kPaperHeight - kMargin, kPaperWidth - kMargin};
    return 0;
}

OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* pageRect) {
    if (format == nullptr || pageRect == nullptr)
        return paramErr;
    *pageRect = format->adjustedPageRect;
    return 0;
}

OSStatus PMRelease(void* object) {
    if (object == nullptr)
        return paramErr;
    auto* header = static_cast<PMObject*>(object);
    if (header->kind == PMObject::Kind::Session)
        delete static_cast<OpaquePMPrintSession*>(header);
    else
        delete static_cast<OpaquePMPageFormat*>(header);
    return 0;
}
