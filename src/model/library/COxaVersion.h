#pragma once

class CStringArray;

// The features lost by saving for an older release.
class COxaVersion {
public:
    // Adds the localised text of the "$$$/" literal to the list, once.
    static void AddSerializeString(CStringArray& list, const char* literal);
};
