#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Readable listings of action records, for golden tests and the qsdump tool.
namespace ActionDump {

inline const char* ActionName(int code) {
    static const struct {
        int code;
        const char* name;
    } kNames[] = {
        {0x00, "End"},
        {0x04, "NextFrame"},
        {0x05, "PrevFrame"},
        {0x06, "Play"},
        {0x07, "Stop"},
        {0x08, "ToggleQuality"},
        {0x09, "StopSounds"},
        {0x0A, "Add"},
        {0x0B, "Subtract"},
        {0x0C, "Multiply"},
        {0x0D, "Divide"},
        {0x0E, "Equals"},
        {0x0F, "Less"},
        {0x10, "And"},
        {0x11, "Or"},
        {0x12, "Not"},
        {0x13, "StringEquals"},
        {0x14, "StringLength"},
        {0x15, "StringExtract"},
        {0x17, "Pop"},
        {0x18, "ToInteger"},
        {0x1C, "GetVariable"},
        {0x1D, "SetVariable"},
        {0x20, "SetTarget2"},
        {0x21, "StringAdd"},
        {0x22, "GetProperty"},
        {0x23, "SetProperty"},
        {0x24, "CloneSprite"},
        {0x25, "RemoveSprite"},
        {0x26, "Trace"},
        {0x27, "StartDrag"},
        {0x28, "EndDrag"},
        {0x29, "StringLess"},
        {0x2A, "Throw"},
        {0x2B, "CastOp"},
        {0x2C, "ImplementsOp"},
        {0x2D, "FSCommand2"},
        {0x30, "RandomNumber"},
        {0x31, "MBStringLength"},
        {0x32, "CharToAscii"},
        {0x33, "AsciiToChar"},
        {0x34, "GetTime"},
        {0x35, "MBStringExtract"},
        {0x36, "MBCharToAscii"},
        {0x37, "MBAsciiToChar"},
        {0x3A, "Delete"},
        {0x3B, "Delete2"},
        {0x3C, "DefineLocal"},
        {0x3D, "CallFunction"},
        {0x3E, "Return"},
        {0x3F, "Modulo"},
        {0x40, "NewObject"},
        {0x41, "DefineLocal2"},
        {0x42, "InitArray"},
        {0x43, "InitObject"},
        {0x44, "TypeOf"},
        {0x45, "TargetPath"},
        {0x46, "Enumerate"},
        {0x47, "Add2"},
        {0x48, "Less2"},
        {0x49, "Equals2"},
        {0x4A, "ToNumber"},
        {0x4B, "ToString"},
        {0x4C, "PushDuplicate"},
        {0x4D, "StackSwap"},
        {0x4E, "GetMember"},
        {0x4F, "SetMember"},
        {0x50, "Increment"},
        {0x51, "Decrement"},
        {0x52, "CallMethod"},
        {0x53, "NewMethod"},
        {0x54, "InstanceOf"},
        {0x55, "Enumerate2"},
        {0x60, "BitAnd"},
        {0x61, "BitOr"},
        {0x62, "BitXor"},
        {0x63, "BitLShift"},
        {0x64, "BitRShift"},
        {0x65, "BitURShift"},
        {0x66, "StrictEquals"},
        {0x67, "Greater"},
        {0x68, "StringGreater"},
        {0x69, "Extends"},
        {0x81, "GotoFrame"},
        {0x83, "GetURL"},
        {0x87, "StoreRegister"},
        {0x88, "ConstantPool"},
        {0x89, "StrictMode"},
        {0x8A, "WaitForFrame"},
        {0x8B, "SetTarget"},
        {0x8C, "GoToLabel"},
        {0x8D, "WaitForFrame2"},
        {0x8E, "DefineFunction2"},
        {0x8F, "Try"},
        {0x94, "With"},
        {0x96, "Push"},
        {0x99, "Jump"},
        {0x9A, "GetURL2"},
        {0x9B, "DefineFunction"},
        {0x9D, "If"},
        {0x9E, "Call"},
        {0x9F, "GotoFrame2"},
    };
    for (const auto& entry : kNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

// One line per action record of a plain action list: offset, name (or code) and payload bytes.
// Stops with a note at a record that runs past the end.
inline std::string DumpActionList(const unsigned char* bytes, size_t length) {
    std::string out;
    char buffer[64];
    size_t pos = 0;
    while (pos < length) {
        int code = bytes[pos];
        size_t payload = 0;
        size_t header = 1;
        if (code & 0x80) {
            if (pos + 3 > length) {
                out += "truncated record\n";
                break;
            }
            payload = static_cast<size_t>(bytes[pos + 1] | (bytes[pos + 2] << 8));
            header = 3;
        }
        if (pos + header + payload > length) {
            out += "truncated record\n";
            break;
        }
        const char* name = ActionName(code);
        if (name)
            std::snprintf(buffer, sizeof buffer, "%04zu %s", pos, name);
        else
            std::snprintf(buffer, sizeof buffer, "%04zu Action0x%02X", pos, code);
        out += buffer;
        for (size_t i = 0; i < payload; ++i) {
            std::snprintf(buffer, sizeof buffer, " %02X", bytes[pos + header + i]);
            out += buffer;
        }
        out += '\n';
        pos += header + payload;
        if (code == 0)
            break;
    }
    return out;
}

} // namespace ActionDump
