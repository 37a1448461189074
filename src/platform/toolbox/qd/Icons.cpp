#include "platform/toolbox/qd/Icons.h"

void DisposeCIcon(CIconHandle icon) {
    DisposeHandle(icon);
}
