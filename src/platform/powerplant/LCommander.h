#pragma once

#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>

using CommandT = int32_t;
using Boolean = unsigned char;

// A member of the chain of command: commands and key presses go to the current target and
// travel up through its super commanders until one handles them.
class LCommander {
public:
    LCommander() = default;
    explicit LCommander(LCommander* superCommander) : m_superCommander(superCommander) {}
    LCommander(const LCommander&) = delete;
    LCommander& operator=(const LCommander&) = delete;
    // A target that goes away hands the target to its super commander.
    virtual ~LCommander();

    static LCommander* GetTarget() { return sTarget; }
    // Asks the old target to let go and the new one to accept; true when the switch happened.
    static bool SwitchTarget(LCommander* newTarget);
    static void ForceTargetSwitch(LCommander* newTarget);
    static void SetUpdateCommandStatus(Boolean update) { sUpdateCommandStatus = update; }
    static Boolean GetUpdateCommandStatus() { return sUpdateCommandStatus; }

    // A synthetic command stands for a menu item without a command number: the negation of
    // (menu id << 16 | item) with a positive menu id.
    static bool IsSyntheticCommand(CommandT command, int16_t& outMenuID, int16_t& outMenuItem);

    LCommander* GetSuperCommander() const { return m_superCommander; }
    void SetSuperCommander(LCommander* superCommander) { m_superCommander = superCommander; }
    bool IsTarget() const { return sTarget == this; }
    // The target or one of its super commanders.
    bool IsOnDuty() const;

    virtual Boolean ProcessCommand(CommandT command, void* ioParam);
    virtual Boolean HandleKeyPress(const EventRecord& keyEvent);
    Boolean ProcessKeyPress(const EventRecord& keyEvent);
    virtual void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                   uint16_t& outMark, unsigned char* outName);
    void ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, uint16_t& outMark,
                              unsigned char* outName);

    virtual Boolean AllowBeTarget(LCommander*) { return true; }
    virtual Boolean AllowDontBeTarget(LCommander*) { return true; }
    virtual void BeTarget() {}
    virtual void DontBeTarget() {}

    static LCommander* sTarget;
    static Boolean sUpdateCommandStatus; // asks for a menu update

private:
    LCommander* m_superCommander = nullptr;
};
