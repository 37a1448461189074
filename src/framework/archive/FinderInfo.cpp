#include "framework/archive/FinderInfo.h"

OSErr _FSChangeCreatorType(const FSRef* ref, OSType creator, OSType type) {
    return ref != nullptr ? FSChangeCreatorType(ref, creator, type) : paramErr;
}

OSErr _FSBumpDate(const FSRef* ref) {
    return ref != nullptr ? FSBumpDate(ref) : paramErr;
}
