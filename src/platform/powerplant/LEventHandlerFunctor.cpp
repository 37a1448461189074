#include "platform/powerplant/LEventHandlerFunctor.h"

#include "platform/powerplant/LException.h"

#include <new>

OSStatus LEventHandlerFunctor::Install(size_t typeCount, const EventTypeSpec* types) {
    if (mHandlerRef != nullptr)
        return AddEventTypesToHandler(mHandlerRef, typeCount, types);
    return InstallApplicationEventHandler(&LEventHandlerFunctor::HandlerProc, typeCount, types, this,
                                          &mHandlerRef);
}

OSStatus LEventHandlerFunctor::Install(uint32_t eventClass, uint32_t eventKind) {
    const EventTypeSpec type{eventClass, eventKind};
    return Install(1, &type);
}

void LEventHandlerFunctor::Remove() {
    if (mHandlerRef != nullptr) {
        RemoveEventHandler(mHandlerRef);
        mHandlerRef = nullptr;
    }
}

OSStatus LEventHandlerFunctor::HandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData) {
    auto* self = static_cast<LEventHandlerFunctor*>(userData);
    try {
        return self->mFunction(callRef, std::move(event));
    } catch (const LException& e) {
        return e.GetErrorCode();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (...) {
        if (sTranslator == nullptr)
            throw;
        return sTranslator();
    }
}
