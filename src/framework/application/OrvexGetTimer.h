#pragma once

#include <cstdint>

// [ms] from the tick count, so it moves in steps of 1/60 s; wraps at 32 bits.
uint32_t OrvexGetTimer();
