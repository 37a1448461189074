#pragma once

// The Windows-style system measurements, fixed for this toolbox: scroll bars 16, caption 22,
// small caption 14 and so on; 42 (double-byte characters) from the script system; 0 for an
// index it does not know.
int GetSystemMetrics(int index);
