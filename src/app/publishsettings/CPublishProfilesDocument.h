#pragma once

#include "imported/coretypes/CString.h"

#include <map>
#include <string>
#include <utility>

// A document's publish properties, kept by group and name as texts.
// FIXME: profiles, their files and the publish formats join with the publish settings dialog.
class CPublishProfilesDocument {
public:
    // "1", "true" (in any case) or any non-zero number read as true; an absent property answers the default.
    bool GetBoolProperty(const CString& group, const CString& name, bool defaultValue) const;
    void SetProperty(const CString& group, const CString& name, const CString& value);
    bool HasProperty(const CString& group, const CString& name) const;

    // Whether hidden layers go into the movie: "Invisible Layer" of the group "Vector".
    bool GetIncludeInvisibleLayers(bool defaultValue) const;

private:
    using Key = std::pair<std::u16string, std::u16string>;
    static Key MakeKey(const CString& group, const CString& name);

    std::map<Key, CString> m_properties;
};
