#pragma once

#include "platform/toolbox/events/CarbonEvents.h"

#include <cstddef>
#include <functional>

// A Carbon event handler on the application's event target that calls a function object. The
// handler is removed with the object. An exception out of the function becomes the handler's
// result: the class library's exception gives its error code, any other kind the answer of the
// installed translator (which the framework sets up for its own exceptions).
class LEventHandlerFunctor {
public:
    using Function = std::function<OSStatus(EventHandlerCallRef callRef, EventRef event)>;
    // Called inside a catch block for an exception that is not the class library's; returns the
    // handler's result or rethrows.
    using ExceptionTranslator = OSStatus (*)();

    explicit LEventHandlerFunctor(Function function) : mFunction(std::move(function)) {}
    LEventHandlerFunctor(const LEventHandlerFunctor&) = delete;
    LEventHandlerFunctor& operator=(const LEventHandlerFunctor&) = delete;
    ~LEventHandlerFunctor() { Remove(); }

    // Installs the handler for the types (a second call adds them to the same handler).
    OSStatus Install(size_t typeCount, const EventTypeSpec* types);
    OSStatus Install(uint32_t eventClass, uint32_t eventKind);
    void Remove();
    bool IsInstalled() const { return mHandlerRef != nullptr; }

    static void SetExceptionTranslator(ExceptionTranslator translator) { sTranslator = translator; }

private:
    static OSStatus HandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData);

    Function mFunction;
    EventHandlerRef mHandlerRef = nullptr;
    static inline ExceptionTranslator sTranslator = nullptr;
};
