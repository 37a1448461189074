#include "platform/powerplant/LCommander.h"

LCommander* LCommander::sTarget = nullptr;
Boolean LCommander::sUpdateCommandStatus = false;

LCommander::~LCommander() {
    if (IsOnDuty())
        sTarget = m_superCommander;
}

bool LCommander::SwitchTarget(LCommander* newTarget) {
    if (newTarget == sTarget)
        return true;
    if (sTarget != nullptr && !sTarget->AllowDontBeTarget(newTarget))
        return false;
    if (newTarget != nullptr && !newTarget->AllowBeTarget(newTarget))
        return false;
    ForceTargetSwitch(newTarget);
    return true;
}

void LCommander::ForceTargetSwitch(LCommander* newTarget) {
    if (newTarget == sTarget)
        return;
    LCommander* oldTarget = sTarget;
    sTarget = newTarget;
    if (oldTarget != nullptr)
        oldTarget->DontBeTarget();
    if (newTarget != nullptr)
        newTarget->BeTarget();
    sUpdateCommandStatus = true;
}

bool LCommander::IsSyntheticCommand(CommandT command, int16_t& outMenuID, int16_t& outMenuItem) {
    if (command >= 0)
        return false;
    const uint32_t negated = 0u - uint32_t(command);
    const int16_t menuID = int16_t(negated >> 16);
    if (menuID <= 0)
        return false;
    outMenuID = menuID;
    outMenuItem = int16_t(negated & 0xFFFFu);
    return true;
}

bool LCommander::IsOnDuty() const {
    for (const LCommander* c = sTarget; c != nullptr; c = c->m_superCommander)
        if (c == this)
            return true;
    return false;
}

Boolean LCommander::ProcessCommand(CommandT command, void* ioParam) {
    return m_superCommander != nullptr && m_superCommander->ProcessCommand(command, ioParam);
}

Boolean LCommander::HandleKeyPress(const EventRecord& keyEvent) {
    return m_superCommander != nullptr && m_superCommander->ProcessKeyPress(keyEvent);
}

Boolean LCommander::ProcessKeyPress(const EventRecord& keyEvent) {
    return HandleKeyPress(keyEvent);
}

void LCommander::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                   uint16_t& outMark, unsigned char* outName) {
    if (m_superCommander != nullptr) {
        m_superCommander->ProcessCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
        return;
    }
    outEnabled = false;
    outUsesMark = false;
}

void LCommander::ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                      uint16_t& outMark, unsigned char* outName) {
    FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}
