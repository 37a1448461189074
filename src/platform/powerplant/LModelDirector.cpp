#include "platform/powerplant/LModelDirector.h"

#include "platform/powerplant/LException.h"
#include "platform/powerplant/LModelObject.h"

#include <new>

LModelDirector* LModelDirector::sDirector = nullptr;

namespace {

struct STableEntry {
    AEEventClass eventClass;
    AEEventID eventID;
    long number;
};

constexpr STableEntry kEventTable[] = {
    {kCoreEventClass, kAEOpenApplication, LModelDirector::ae_OpenApp},
    {kCoreEventClass, kAEOpenDocuments, LModelDirector::ae_OpenDoc},
    {kCoreEventClass, kAEPrintDocuments, LModelDirector::ae_PrintDoc},
    {kCoreEventClass, kAEQuitApplication, LModelDirector::ae_Quit},
    {kCoreEventClass, kAEReopenApplication, LModelDirector::ae_ReopenApp},
    {kCoreEventClass, kAEShowPreferences, LModelDirector::ae_Preferences},
    {kAEMiscStandards, kAEDoScript, LModelDirector::ae_DoScript},
};

void PutError(AppleEvent& reply, int32_t error) {
    if (reply.descriptorType == typeAppleEvent)
        AEPutParamPtr(&reply, keyErrorNumber, 0x6C6F6E67 /* 'long' */, &error, sizeof error);
}

} // namespace

LModelDirector::LModelDirector(LModelObject* defaultModel)
    : mDefaultModel(defaultModel), mPrevious(sDirector) {
    sDirector = this;
    for (const STableEntry& entry : kEventTable)
        AEInstallEventHandler(entry.eventClass, entry.eventID, &LModelDirector::AppleEventHandler,
                              entry.number);
}

LModelDirector::~LModelDirector() {
    if (sDirector == this)
        sDirector = mPrevious;
    if (sDirector == nullptr)
        for (const STableEntry& entry : kEventTable)
            AERemoveEventHandler(entry.eventClass, entry.eventID, &LModelDirector::AppleEventHandler);
}

void LModelDirector::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, long refCon) {
    DispatchToModel(event, reply, refCon);
}

void LModelDirector::DispatchToModel(const AppleEvent& event, AppleEvent& reply, long refCon) {
    if (mDefaultModel == nullptr)
        throw LException(errAEEventNotHandled);
    AEDesc result;
    mDefaultModel->HandleAppleEvent(event, reply, result, refCon);
    if (result.descriptorType != typeNull)
        AEPutParamDesc(&reply, keyDirectObject, &result);
}

OSErr LModelDirector::AppleEventHandler(const AppleEvent* event, AppleEvent* reply, intptr_t refCon) {
    if (sDirector == nullptr || event == nullptr || reply == nullptr)
        return errAEEventNotHandled;
    int32_t error = noErr;
    try {
        sDirector->HandleAppleEvent(*event, *reply, long(refCon));
    } catch (const LException& e) {
        error = e.GetErrorCode();
    } catch (const std::bad_alloc&) {
        error = memFullErr;
    }
    if (error != noErr)
        PutError(*reply, error);
    return OSErr(error);
}
