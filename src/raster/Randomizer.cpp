#include "raster/Randomizer.h"

Randomizer::Randomizer(int32_t seed) : state(static_cast<uint16_t>((seed >> 16) ^ seed ^ 0x7B2B)) {}

Randomizer::Randomizer(const SPOINT* p) {
    const int32_t t = Wrap32(int64_t{p->x} + p->y) ^ p->x;
    state = static_cast<uint16_t>((t >> 16) ^ t);
}

void Randomizer::Advance() {
    state = static_cast<uint16_t>(state * 25221u + 1);
}

int32_t Randomizer::Noise(int32_t range) {
    Advance();
    return FixedMul(static_cast<int16_t>(state), range);
}

int32_t Randomizer::Normal(int32_t range) {
    Advance();
    const int64_t k = state & 0x7FFF;
    const int32_t v = Saturate32((range * k * k + 0x20000000) >> 30);
    return state & 0x8000 ? Wrap32(-int64_t{v}) : v;
}

void Randomizer::JigglePoint(SPOINT* p, int32_t range) {
    p->x = Wrap32(int64_t{p->x} + Normal(range));
    p->y = Wrap32(int64_t{p->y} + Normal(range));
}
