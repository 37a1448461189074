#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The Apple Event Manager of the headless host: descriptors live in memory, handlers are looked
// up by (event class, event id), and an event handled here may be suspended and resumed later.
using DescType = uint32_t;
using AEKeyword = uint32_t;
using AEEventClass = uint32_t;
using AEEventID = uint32_t;

constexpr DescType typeNull = 0x6E756C6C;          // 'null'
constexpr DescType typeWildCard = 0x2A2A2A2A;      // '****'
constexpr DescType typeChar = 0x54455854;          // 'TEXT'
constexpr DescType typeAEList = 0x6C697374;        // 'list'
constexpr DescType typeAppleEvent = 0x61657674;    // 'aevt'
constexpr DescType typeFSRef = 0x66737266;         // 'fsrf'
constexpr DescType typeEnumerated = 0x656E756D;    // 'enum'
constexpr AEKeyword keyDirectObject = 0x2D2D2D2D;  // '----'
constexpr AEKeyword keyAESaveOptions = 0x7361766F; // 'savo'
constexpr AEKeyword keyErrorNumber = 0x6572726E;   // 'errn'

constexpr AEEventClass kCoreEventClass = 0x61657674;   // 'aevt'
constexpr AEEventID kAEOpenApplication = 0x6F617070;   // 'oapp'
constexpr AEEventID kAEOpenDocuments = 0x6F646F63;     // 'odoc'
constexpr AEEventID kAEPrintDocuments = 0x70646F63;    // 'pdoc'
constexpr AEEventID kAEQuitApplication = 0x71756974;   // 'quit'
constexpr AEEventID kAEReopenApplication = 0x72617070; // 'rapp'
constexpr AEEventID kAEShowPreferences = 0x70726566;   // 'pref'
constexpr AEEventClass kAEMiscStandards = 0x6D697363;  // 'misc'
constexpr AEEventID kAEDoScript = 0x646F7363;          // 'dosc'

// Save options of the quit event.
constexpr uint32_t kAEAsk = 0x61736B20; // 'ask '
constexpr uint32_t kAEYes = 0x79657320; // 'yes '
constexpr uint32_t kAENo = 0x6E6F2020;  // 'no  '

// A descriptor: a typed byte string, a list of descriptors, or an Apple event with its class,
// id and keyword parameters. A file reference ('fsrf') holds its absolute path.
struct AEDesc {
    DescType descriptorType = typeNull;
    std::vector<uint8_t> data;
    std::vector<AEDesc> items;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    std::map<AEKeyword, AEDesc> params;
};
using AppleEvent = AEDesc;
using AEDescList = AEDesc;

using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* event, AppleEvent* reply, intptr_t refCon);

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* result);
OSErr AECreateList(AEDescList* result);
OSErr AECreateDesc(DescType type, const void* data, size_t size, AEDesc* result);
// Appends when index is 0 or one past the end; replaces item index (1-based) otherwise.
OSErr AEPutPtr(AEDescList* list, long index, DescType type, const void* data, size_t size);
OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, size_t size);
OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
// A parameter coerced to the desired type: any type to itself or to typeWildCard, a single
// descriptor to a list of one. errAEDescNotFound without it, errAECoercionFail when it cannot be.
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
// Copies at most maxSize bytes of the coerced parameter; actualSize is its whole size.
OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* actualType,
                    void* buffer, size_t maxSize, size_t* actualSize);
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);
OSErr AECountItems(const AEDescList* list, long* count);
// Item index (1-based) coerced to the desired type; a file reference comes out as an FSRef.
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword,
                  DescType* actualType, void* buffer, size_t maxSize, size_t* actualSize);
OSErr AEDisposeDesc(AEDesc* desc);

// A file reference descriptor for a path (the file need not exist yet).
AEDesc AEDescFromPath(const std::string& path);

OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                            intptr_t refCon);
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler);
// Hands the event to its handler (exact match first, then typeWildCard for class or id);
// errAEEventNotHandled without one. The event is the current event meanwhile.
OSErr AEProcessAppleEvent(const AppleEvent& event);
// Queues the event for the application as a high-level event ('eppc' 1); the host's event loop
// processes it in order unless someone takes it from the queue first (ReceiveNextEvent).
void AEPostAppleEvent(const AppleEvent& event);

// The handler of the current event keeps it for later: the manager sends no reply now.
OSErr AESuspendTheCurrentEvent(const AppleEvent* event);
// Dispatches a suspended event to the given handler, making it current meanwhile.
OSErr AEResumeTheCurrentEvent(const AppleEvent* event, const AppleEvent* reply,
                              AEEventHandlerProcPtr dispatcher, intptr_t refCon);
// The event being handled, or null.
const AppleEvent* AEGetTheCurrentEvent();
