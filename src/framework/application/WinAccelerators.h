#pragma once

#include "framework/application/CWinApp.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>

class CImplBase;

// An accelerator entry: 8 bytes, in native order in a table and big-endian in a 'WACC' resource.
struct ACCEL {
    uint16_t fVirt; // FSHIFT, FCONTROL, FALT (matched against Command); other bits are ignored
    uint16_t key;   // Windows virtual key
    uint32_t cmd;   // command identifier (low 16 bits)
};
static_assert(sizeof(ACCEL) == 8);

constexpr uint16_t FSHIFT = 0x04;
constexpr uint16_t FCONTROL = 0x08;
constexpr uint16_t FALT = 0x10;
constexpr uint32_t kAcceleratorResType = 0x57414343; // 'WACC'
constexpr UINT WM_SYSKEYDOWN = 0x0104;

// A table is a relocatable block of entries (count = size / 8) owned by whoever made it.
using HACCEL = Handle;

// The 'WACC' resource numbered name, in native order; null when there is none.
HACCEL LoadAccelerators(void* instance, uintptr_t name);
// Null for a count of 0 or less.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// Copies the first min(count, size) entries and answers their number; without a destination the
// table's entry count; 0 for no table.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Turns a key-down message matching an entry (Command for FALT, never with Option down) into
// WM_COMMAND with 1 in the high word, sent to the window; answers 1 then. A key for a disabled
// menu command is swallowed: 1, and nothing is sent. 0 when nothing matched.
int TranslateAccelerator(CImplBase* window, HACCEL table, MSG* message);
