#include "imported/kestle/KESTLEUI.h"

namespace {

int sActive = 1;

} // namespace

void KESTLEUIChangeIsActive(int active) {
    sActive = active != 0 ? 1 : 0;
}

int KESTLEUIIsActive() {
    return sActive;
}
