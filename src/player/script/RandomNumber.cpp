#include "player/script/RandomNumber.h"

#include "player/core/SPlayer.h"

namespace {

constexpr uint32_t kFeedbackMask = 0xA3000000u;

// Two's-complement arithmetic on 32 bits: products and sums wrap as unsigned values, right
// shifts keep the sign.
int32_t Signed(uint32_t value) {
    return static_cast<int32_t>(value);
}

uint32_t Mix(uint32_t n) {
    return ((n << 13) ^ n) - static_cast<uint32_t>(Signed(n) >> 21);
}

} // namespace

int32_t NextRandomNumber(uint32_t* reg) {
    bool carry = (*reg & 1u) != 0;
    *reg >>= 1;
    if (carry)
        *reg ^= kFeedbackMask;
    uint32_t n = Mix(*reg * 71u);
    n += (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return Signed(Mix(n) & 0x7FFFFFFFu);
}

int32_t GenerateRandomNumber() {
    static uint32_t reg = 0;
    static bool seeded = false;
    if (!seeded) {
        // A zero register never leaves zero; a clock that starts at 0 (the headless host's)
        // would give the same number forever.
        reg = SPlayer::GetTime();
        if (reg == 0)
            reg = 1;
        seeded = true;
    }
    return NextRandomNumber(&reg);
}
