#pragma once

#include <cstdint>

// A 31-bit non-negative pseudo-random integer. All players of the process share one register,
// seeded from the player clock on first use.
int32_t GenerateRandomNumber();
// One step of the generator on a given register, for callers that keep their own.
int32_t NextRandomNumber(uint32_t* reg);
