#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Readable listings of action records, for golden tests and the qsdump tool.
namespace ActionDump {

inline const char* ActionName(int code) {
    switch (code) {
    case 0x00:
        return "End";
    case 0x04:
        return "NextFrame";
    case 0x05:
        return "PreviousFrame";
    case 0x06:
        return "Play";
    case 0x07:
        return "Stop";
    case 0x0A:
        return "Add";
    case 0x0B:
        return "Subtract";
    case 0x0C:
        return "Multiply";
    case 0x0D:
        return "Divide";
    case 0x0E:
        return "Equals";
    case 0x0F:
        return "Less";
    case 0x12:
        return "Not";
    case 0x13:
        return "StringEquals";
    case 0x17:
        return "Pop";
    case 0x18:
        return "ToInteger";
    case 0x1C:
        return "GetVariable";
    case 0x1D:
        return "SetVariable";
    case 0x21:
        return "StringAdd";
    case 0x22:
        return "GetProperty";
    case 0x23:
        return "SetProperty";
    case 0x26:
        return "Trace";
    case 0x3C:
        return "DefineLocal";
    case 0x3D:
        return "CallFunction";
    case 0x3E:
        return "Return";
    case 0x47:
        return "Add2";
    case 0x48:
        return "Less2";
    case 0x49:
        return "Equals2";
    case 0x4C:
        return "PushDuplicate";
    case 0x4E:
        return "GetMember";
    case 0x4F:
        return "SetMember";
    case 0x50:
        return "Increment";
    case 0x51:
        return "Decrement";
    case 0x52:
        return "CallMethod";
    case 0x66:
        return "StrictEquals";
    case 0x67:
        return "Greater";
    case 0x81:
        return "GotoFrame";
    case 0x83:
        return "GetURL";
    case 0x87:
        return "StoreRegister";
    case 0x88:
        return "ConstantPool";
    case 0x89:
        return "StrictMode";
    case 0x8C:
        return "GoToLabel";
    case 0x8E:
        return "DefineFunction2";
    case 0x96:
        return "Push";
    case 0x99:
        return "Jump";
    case 0x9B:
        return "DefineFunction";
    case 0x9D:
        return "If";
    default:
        return nullptr;
    }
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
