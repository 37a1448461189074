#include "platform/powerplant/LModelObject.h"

#include "platform/powerplant/LException.h"

void LModelObject::HandleAppleEvent(const AppleEvent&, AppleEvent&, AEDesc&, long) {
    throw LException(errAEEventNotHandled);
}
