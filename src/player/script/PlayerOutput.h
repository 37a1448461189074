#pragma once

class SPlayer;
struct SObject;

// Where the player's trace lines and script errors go. The application registers its output
// panel at start-up; without one, trace lines go to stdout and error messages to stderr.
class PlayerOutputHandler {
public:
    virtual ~PlayerOutputHandler() = default;
    virtual void TraceString(const unsigned short* text) = 0;
    virtual void ExecutionLimitError() = 0;
    virtual void FailedWithError() = 0;
    virtual void ShowTargetError(SPlayer* player, SObject* object, const unsigned short* target) = 0;
    virtual void URLOpenError(const unsigned short* url, bool toOutput) = 0;
};

// Null restores the standard streams.
void SetPlayerOutputHandler(PlayerOutputHandler* handler);

void TraceString(const unsigned short* text);
// The run of actions went too deep or ran too long.
void ExecutionLimitError();
// A with action named no object.
void FailedWithError();
// A target name did not resolve; nothing is shown unless a handler wants to.
void ShowTargetError(SPlayer* player, SObject* object, const unsigned short* target);
void URLOpenError(const unsigned short* url, bool toOutput);
