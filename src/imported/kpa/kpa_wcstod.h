#pragma once

// Reads a decimal number (optional sign, digits, fraction, exponent) after leading white space,
// whatever the C locale says. Out-of-range values give +-infinity or 0 as strtod does. When no
// number is there the result is 0 and *end (when given) is the text itself.
double kpa_wcstod(const unsigned short* text, const unsigned short** end);
