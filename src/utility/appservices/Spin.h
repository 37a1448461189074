#pragma once

// The yield hook that long pixel loops call now and then; nothing needs the time here.
inline void Spin() {}
