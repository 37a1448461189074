#pragma once

#include "imported/coretypes/CString.h"

// Where the application's bundle and its SDK live. The bundle is $ORVEX_APP_ROOT or the install
// prefix; it keeps the layout bundle/Contents/Resources/<locale>.lproj.

// With the resources flag: the bundle's localised resources folder; without it the bundle
// itself. Writes at most size - 1 units and a terminator; false when nothing fits.
bool GetApplicationDirectory(unsigned short* buffer, int size, bool resources);
// The SDK folder of the $(VentrixSDK) macro when the preference names none: $ORVEX_VENTRIX_SDK,
// or empty.
CString getDefaultVentrixSDKPath();
// The interface locale code of the language picker; en_US until one is chosen.
CString GetInterfaceLocaleCode();
