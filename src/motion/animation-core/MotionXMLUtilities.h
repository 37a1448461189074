#pragma once

#include <string>
#include <vector>

namespace AnimationCore::Utilities {

bool StringIsValidMotionXML(const std::u16string& text);
bool FileIsValidMotionXML(const std::u16string& path);
// Whether two descriptions have the same time-map types and the same tree of container and property ids,
// whatever their values.
bool MotionXMLStringsHaveSameProperties(const std::u16string& first, const std::u16string& second);
// Splits at every separator; an empty token after a final separator is dropped.
bool ParseTokenizedString(const std::u16string& text, const std::u16string& separator,
                          std::vector<std::u16string>& tokens);

} // namespace AnimationCore::Utilities
