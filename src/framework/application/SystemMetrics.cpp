#include "framework/application/SystemMetrics.h"

#include "platform/host/HeadlessScreen.h"
#include "platform/toolbox/text/ScriptManager.h"

int GetSystemMetrics(int index) {
    switch (index) {
    case 0:
        return plat::HeadlessScreen::Main().Width();
    case 1:
        return plat::HeadlessScreen::Main().Height();
    case 2:
    case 3:
    case 10:
    case 15:
    case 20:
    case 21:
    case 49:
    case 50:
        return 16;
    case 4:
        return 22;
    case 5:
    case 6:
        return 1;
    case 7:
    case 32:
        return 6;
    case 8:
    case 33:
        return 7;
    case 11:
    case 12:
        return 32;
    case 45:
    case 46:
        return 2;
    case 51:
        return 14;
    case 42:
        // The system font here is the Roman one (character set 0), so only the script decides.
        return GetScriptManagerVariable(smDoubleByte) != 0 && GetScriptManagerVariable(smSysScript) != 0 ? 1
                                                                                                         : 0;
    default:
        return 0;
    }
}
