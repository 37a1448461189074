#pragma once

#include "platform/powerplant/LBroadcaster.h"

// Behaviour added to a pane from outside: the pane hands each message it executes to its
// attachments in the order they were added.
class LAttachment {
public:
    LAttachment() = default;
    LAttachment(const LAttachment&) = delete;
    LAttachment& operator=(const LAttachment&) = delete;
    virtual ~LAttachment() = default;

    // False stops the pane's own handling of the message.
    virtual bool Execute(MessageT message, void* ioParam) = 0;
};
