#pragma once

#include "platform/powerplant/LEventHandlerFunctor.h"

// A Carbon event handler that calls a member function of its owner.
template <class T> class TEventHandler : public LEventHandlerFunctor {
public:
    using Member = OSStatus (T::*)(EventHandlerCallRef callRef, EventRef event);

    TEventHandler(T* object, Member member)
        : LEventHandlerFunctor([object, member](EventHandlerCallRef callRef, EventRef event) {
              return (object->*member)(callRef, std::move(event));
          }) {}
};
