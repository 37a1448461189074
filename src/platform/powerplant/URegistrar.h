#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class LStream;

using ClassIDT = uint32_t;

// A four-character code from its text: FourCharCode("butn") is 'butn'.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}
// Builds an object from the rest of a pane record; the stream stands after the class identifier.
using ClassCreatorFunc = void* (*)(LStream* stream);

// The class registry: four-character class identifier -> creation function. A later
// registration of an identifier replaces the earlier creation function but keeps the
// identifier's place in the registration order.
class URegistrar {
public:
    static void RegisterClass(ClassIDT classID, ClassCreatorFunc creator);
    static ClassCreatorFunc FindCreator(ClassIDT classID);
    // The new object, or null for an identifier nobody registered.
    static void* CreateObject(ClassIDT classID, LStream* stream);
    // Identifiers in the order of their first registration.
    static std::vector<ClassIDT> RegisteredClassIDs();
    static void DisposeClassTable();

private:
    static std::vector<std::pair<ClassIDT, ClassCreatorFunc>>& Table();
};

// The creation function of one class: a new T built from the stream. A constructor that throws
// releases the memory and lets the exception pass.
template <class T> class TRegistrar {
public:
    static void* CreateFromStream(LStream* stream) { return new T(stream); }
    static void Register(ClassIDT classID) { URegistrar::RegisterClass(classID, &CreateFromStream); }
};
