#include "platform/host/HeadlessHost.h"
#include "platform/powerplant/LEventHandlerFunctor.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LModelDirector.h"
#include "platform/powerplant/LModelObject.h"
#include "platform/toolbox/events/AppleEvents.h"
#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/files/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

OSStatus Named(const char* name, OSStatus answer, EventHandlerCallRef callRef, EventRef event, bool passOn) {
    gLog.push_back(name);
    return passOn ? CallNextEventHandler(callRef, event) : answer;
}

OSStatus Older(EventHandlerCallRef callRef, EventRef event, void*) {
    return Named("older", 0, callRef, event, false);
}
OSStatus Newer(EventHandlerCallRef callRef, EventRef event, void*) {
    return Named("newer", 0, callRef, event, true);
}

EventRef Make(uint32_t eventClass, uint32_t kind) {
    CarbonEvent event;
    event.eventClass = eventClass;
    event.kind = kind;
    return std::make_shared<const CarbonEvent>(event);
}

TEST(CarbonEvents, NewestHandlerRunsFirstAndPassesOnThroughTheChain) {
    gLog.clear();
    const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}};
    EventHandlerRef older = nullptr;
    EventHandlerRef newer = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(&Older, 1, keys, nullptr, &older), noErr);
    ASSERT_EQ(InstallApplicationEventHandler(&Newer, 1, keys, nullptr, &newer), noErr);

    EXPECT_EQ(SendEventToApplication(Make(kEventClassKeyboard, kEventRawKeyDown)), noErr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"newer", "older"}));
    // Nobody takes another kind, and past the oldest handler the answer is "not handled".
    EXPECT_EQ(SendEventToApplication(Make(kEventClassKeyboard, kEventRawKeyUp)), eventNotHandledErr);
    RemoveEventHandler(older);
    gLog.clear();
    EXPECT_EQ(SendEventToApplication(Make(kEventClassKeyboard, kEventRawKeyDown)), eventNotHandledErr);
    EXPECT_EQ(gLog, std::vector<std::string>{"newer"});
    RemoveEventHandler(newer);
    EXPECT_EQ(RemoveEventHandler(newer), paramErr);
}

TEST(CarbonEvents, FunctorTurnsClassLibraryExceptionsIntoResultsAndPostedEventsRunInOrder) {
    std::vector<uint32_t> kinds;
    LEventHandlerFunctor handler([&](EventHandlerCallRef, EventRef event) -> OSStatus {
        kinds.push_back(event->kind);
        EXPECT_EQ(GetCurrentEvent(), event);
        if (event->kind == kEventAppDeactivated)
            throw LException(-42);
        return noErr;
    });
    const EventTypeSpec types[] = {{kEventClassApplication, kEventAppActivated},
                                   {kEventClassApplication, kEventAppDeactivated}};
    handler.Install(2, types);
    EXPECT_EQ(SendEventToApplication(Make(kEventClassApplication, kEventAppDeactivated)), -42);
    HeadlessHost::InjectCarbonEvent(*Make(kEventClassApplication, kEventAppActivated));
    HeadlessHost::InjectCarbonEvent(*Make(kEventClassApplication, kEventAppDeactivated));
    HeadlessHost::RunUntilIdle();
    EXPECT_EQ(kinds, (std::vector<uint32_t>{2, 1, 2}));
    EXPECT_EQ(GetCurrentEvent(), nullptr);
    handler.Remove();
    EXPECT_EQ(SendEventToApplication(Make(kEventClassApplication, kEventAppActivated)), eventNotHandledErr);
}

TEST(AppleEvents, ParametersListsAndCoercions) {
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &event);
    AEDesc single = AEDescFromPath("/tmp/one.oxa");
    AEPutParamDesc(&event, keyDirectObject, &single);

    // A single file reference reads as a list of one.
    AEDescList list;
    ASSERT_EQ(AEGetParamDesc(&event, keyDirectObject, typeAEList, &list), noErr);
    long count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    EXPECT_EQ(count, 1);
    FSRef ref{};
    EXPECT_EQ(AEGetNthPtr(&list, 1, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr), noErr);
    EXPECT_STREQ(ref.path, "/tmp/one.oxa");
    EXPECT_EQ(AEGetNthPtr(&list, 2, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr),
              errAEIllegalIndex);
    EXPECT_EQ(AEGetNthPtr(&list, 1, typeFSRef, nullptr, nullptr, &ref, 10, nullptr), errAECoercionFail);
    EXPECT_EQ(AEGetParamDesc(&event, keyDirectObject, typeChar, &list), errAECoercionFail);
    EXPECT_EQ(AEGetParamDesc(&event, 0x51415A51, typeChar, &list), errAEDescNotFound);

    // A text parameter is cut to the buffer and reports its whole size.
    const std::string text(40, 'x');
    AEPutParamPtr(&event, 0x515A636C, typeChar, text.data(), text.size());
    char buffer[8] = {};
    size_t size = 0;
    EXPECT_EQ(AEGetParamPtr(&event, 0x515A636C, typeChar, nullptr, buffer, sizeof buffer, &size), noErr);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(std::string(buffer, sizeof buffer), text.substr(0, sizeof buffer));
}

class CountingModel : public LModelObject {
public:
    void HandleAppleEvent(const AppleEvent& event, AppleEvent&, AEDesc&, long number) override {
        numbers.push_back(number);
        if (event.eventID == kAEShowPreferences)
            throw LException(-1234);
    }
    std::vector<long> numbers;
};

TEST(AppleEvents, DirectorNumbersEventsAndReportsFailuresInTheReply) {
    CountingModel model;
    LModelDirector director(&model);
    AppleEvent open;
    AECreateAppleEvent(kCoreEventClass, kAEOpenApplication, &open);
    AppleEvent prefs;
    AECreateAppleEvent(kCoreEventClass, kAEShowPreferences, &prefs);
    AppleEvent script;
    AECreateAppleEvent(kAEMiscStandards, kAEDoScript, &script);
    AppleEvent unknown;
    AECreateAppleEvent(0x61626364, 0x65666768, &unknown);

    EXPECT_EQ(AEProcessAppleEvent(open), noErr);
    EXPECT_EQ(AEProcessAppleEvent(prefs), -1234);
    EXPECT_EQ(AEProcessAppleEvent(script), noErr);
    EXPECT_EQ(AEProcessAppleEvent(unknown), errAEEventNotHandled);
    EXPECT_EQ(model.numbers, (std::vector<long>{1001, 1006, 3006}));
}

} // namespace
