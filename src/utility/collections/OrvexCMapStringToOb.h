#pragma once

#include "framework/objects/MapClasses.h"

// The string-keyed maps of the program, with keys (and string values) stored in the default
// code page, as the binary documents of earlier releases hold them.
class OrvexCMapStringToOb : public CMapStringToOb {
public:
    void SerializeMBCS(CArchive& ar);
};

class OrvexCMapStringToString : public CMapStringToString {
public:
    void SerializeMBCS(CArchive& ar);
};
