#include "platform/toolbox/qd/QDTypes.h"

int32_t GetCTSeed() {
    // Seeds below 1024 are reserved for the system's own tables.
    static int32_t seed = 1024;
    return ++seed;
}
