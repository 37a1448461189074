#include "raster/Fixed.h"

#include <cassert>
#include <cstdlib>

namespace {

// |v| with the most negative value taken as 0x7FFFFFFF.
uint32_t Magnitude(int32_t v) {
    return v == INT32_MIN ? 0x7FFFFFFFu : static_cast<uint32_t>(std::abs(v));
}

// Degrees with 20 fraction bits.
constexpr int64_t kDeg90 = 0x5A00000;
constexpr int64_t kDeg180 = 0xB400000;
constexpr int64_t kDeg360 = 0x16800000;

// floor(sin(k/4 degrees) * 2^31) for k = 0..360, then a guard entry read only
// at 90 degrees exactly (with a zero weight).
constexpr uint32_t kSinTable[362] = {
    0x00000000, 0x008EFA17, 0x011DF37C, 0x01ACEB7C, 0x023BE165, 0x02CAD484, 0x0359C428, 0x03E8AF9D,
    0x04779632, 0x05067734, 0x059551F1, 0x062425B6, 0x06B2F1D2, 0x0741B592, 0x07D07044, 0x085F2136,
    0x08EDC7B6, 0x097C6312, 0x0A0AF299, 0x0A997597, 0x0B27EB5C, 0x0BB65335, 0x0C44AC72, 0x0CD2F660,
    0x0D61304D, 0x0DEF5989, 0x0E7D7162, 0x0F0B7727, 0x0F996A26, 0x102749AE, 0x10B5150F, 0x1142CB97,
    0x11D06C96, 0x125DF75B, 0x12EB6B35, 0x1378C774, 0x14060B67, 0x1493365F, 0x152047AA, 0x15AD3E9A,
    0x163A1A7E, 0x16C6DAA6, 0x17537E63, 0x17E00505, 0x186C6DDD, 0x18F8B83C, 0x1984E373, 0x1A10EED2,
    0x1A9CD9AC, 0x1B28A351, 0x1BB44B13, 0x1C3FD044, 0x1CCB3236, 0x1D56703B, 0x1DE189A5, 0x1E6C7DC7,
    0x1EF74BF2, 0x1F81F37B, 0x200C73B4, 0x2096CBF0, 0x2120FB83, 0x21AB01BF, 0x2234DDFA, 0x22BE8F87,
    0x234815BA, 0x23D16FE7, 0x245A9D64, 0x24E39D85, 0x256C6F9F, 0x25F51307, 0x267D8713, 0x2705CB19,
    0x278DDE6E, 0x2815C069, 0x289D7061, 0x2924EDAB, 0x29AC37A0, 0x2A334D95, 0x2ABA2EE3, 0x2B40DAE2,
    0x2BC750E9, 0x2C4D9050, 0x2CD39870, 0x2D5968A2, 0x2DDF003F, 0x2E645EA0, 0x2EE9831F, 0x2F6E6D15,
    0x2FF31BDD, 0x30778ED2, 0x30FBC54D, 0x317FBEAA, 0x32037A45, 0x3286F778, 0x330A35A1, 0x338D341A,
    0x340FF242, 0x34926F73, 0x3514AB0D, 0x3596A46C, 0x36185AEE, 0x3699CDF1, 0x371AFCD4, 0x379BE6F6,
    0x381C8BB5, 0x389CEA71, 0x391D028B, 0x399CD362, 0x3A1C5C56, 0x3A9B9CC9, 0x3B1A941C, 0x3B9941B0,
    0x3C17A4E8, 0x3C95BD25, 0x3D1389CB, 0x3D910A3C, 0x3E0E3DDB, 0x3E8B240E, 0x3F07BC37, 0x3F8405BB,
    0x40000000, 0x407BAA69, 0x40F7045F, 0x41720D45, 0x41ECC483, 0x42672980, 0x42E13BA3, 0x435AFA54,
    0x43D464FA, 0x444D7AFF, 0x44C63BCB, 0x453EA6C7, 0x45B6BB5D, 0x462E78F8, 0x46A5DF02, 0x471CECE6,
    0x4793A210, 0x4809FDEB, 0x487FFFE3, 0x48F5A767, 0x496AF3E1, 0x49DFE4C2, 0x4A547975, 0x4AC8B16B,
    0x4B3C8C11, 0x4BB008D8, 0x4C232730, 0x4C95E687, 0x4D084651, 0x4D7A45FD, 0x4DEBE4FE, 0x4E5D22C5,
    0x4ECDFEC6, 0x4F3E7874, 0x4FAE8F42, 0x501E42A5, 0x508D9211, 0x50FC7CFB, 0x516B02D8, 0x51D92320,
    0x5246DD48, 0x52B430C8, 0x53211D18, 0x538DA1AE, 0x53F9BE04, 0x54657194, 0x54D0BBD6, 0x553B9C45,
    0x55A6125B, 0x56101D94, 0x5679BD6B, 0x56E2F15D, 0x574BB8E6, 0x57B41383, 0x581C00B3, 0x58837FF3,
    0x58EA90C3, 0x595132A2, 0x59B7650F, 0x5A1D278C, 0x5A827999, 0x5AE75AB9, 0x5B4BCA6C, 0x5BAFC836,
    0x5C13539A, 0x5C766C1C, 0x5CD91140, 0x5D3B428B, 0x5D9CFF83, 0x5DFE47AD, 0x5E5F1A90, 0x5EBF77B4,
    0x5F1F5EA0, 0x5F7ECEDD, 0x5FDDC7F3, 0x603C496C, 0x609A52D2, 0x60F7E3B0, 0x6154FB90, 0x61B19A00,
    0x620DBE8B, 0x626968BE, 0x62C49827, 0x631F4C54, 0x637984D4, 0x63D34136, 0x642C810B, 0x648543E3,
    0x64DD894F, 0x653550E2, 0x658C9A2D, 0x65E364C4, 0x6639B03A, 0x668F7C24, 0x66E4C817, 0x673993A8,
    0x678DDE6E, 0x67E1A7FF, 0x6834EFF3, 0x6887B5E1, 0x68D9F964, 0x692BBA13, 0x697CF789, 0x69CDB161,
    0x6A1DE736, 0x6A6D98A4, 0x6ABCC547, 0x6B0B6CBC, 0x6B598EA2, 0x6BA72A97, 0x6BF4403A, 0x6C40CF2B,
    0x6C8CD70B, 0x6CD8577A, 0x6D23501A, 0x6D6DC08E, 0x6DB7A879, 0x6E01077F, 0x6E49DD44, 0x6E92296D,
    0x6ED9EBA1, 0x6F212385, 0x6F67D0C0, 0x6FADF2FC, 0x6FF389DF, 0x70389513, 0x707D1443, 0x70C10717,
    0x71046D3D, 0x71474660, 0x7189922B, 0x71CB504E, 0x720C8074, 0x724D224E, 0x728D358B, 0x72CCB9DA,
    0x730BAEED, 0x734A1474, 0x7387EA23, 0x73C52FAB, 0x7401E4C0, 0x743E0917, 0x74799C65, 0x74B49E5F,
    0x74EF0EBB, 0x7528ED32, 0x75623979, 0x759AF34B, 0x75D31A60, 0x760AAE72, 0x7641AF3C, 0x76781C79,
    0x76ADF5E6, 0x76E33B3E, 0x7717EC41, 0x774C08AB, 0x777F903B, 0x77B282B3, 0x77E4DFD1, 0x7816A758,
    0x7847D909, 0x787874A6, 0x78A879F4, 0x78D7E8B5, 0x7906C0AF, 0x793501A8, 0x7962AB66, 0x798FBDB0,
    0x79BC384D, 0x79E81B06, 0x7A1365A4, 0x7A3E17F2, 0x7A6831B9, 0x7A91B2C7, 0x7ABA9AE6, 0x7AE2E9E3,
    0x7B0A9F8D, 0x7B31BBB2, 0x7B583E20, 0x7B7E26A9, 0x7BA3751D, 0x7BC8294C, 0x7BEC430A, 0x7C0FC229,
    0x7C32A67D, 0x7C54EFDB, 0x7C769E17, 0x7C97B108, 0x7CB82885, 0x7CD80464, 0x7CF7447E, 0x7D15E8AD,
    0x7D33F0C9, 0x7D515CAE, 0x7D6E2C37, 0x7D8A5F3F, 0x7DA5F5A4, 0x7DC0EF44, 0x7DDB4BFB, 0x7DF50BAB,
    0x7E0E2E32, 0x7E26B371, 0x7E3E9B49, 0x7E55E59D, 0x7E6C9250, 0x7E82A146, 0x7E981262, 0x7EACE58A,
    0x7EC11AA4, 0x7ED4B197, 0x7EE7AA4B, 0x7EFA04A8, 0x7F0BC096, 0x7F1CDE00, 0x7F2D5CD1, 0x7F3D3CF3,
    0x7F4C7E53, 0x7F5B20DF, 0x7F692483, 0x7F76892E, 0x7F834ED0, 0x7F8F7558, 0x7F9AFCB8, 0x7FA5E4E1,
    0x7FB02DC5, 0x7FB9D758, 0x7FC2E18E, 0x7FCB4C5A, 0x7FD317B4, 0x7FDA4390, 0x7FE0CFE7, 0x7FE6BCAF,
    0x7FEC09E2, 0x7FF0B779, 0x7FF4C56E, 0x7FF833BD, 0x7FFB025F, 0x7FFD3153, 0x7FFEC096, 0x7FFFB025,
    0x80000000, 0x7FFFB025,
};

// Nodes and coefficients of the arctangent polynomial in Newton form (7.25);
// it gives atan(x) in degrees with 25 fraction bits for 0 <= x <= 1.
struct TanStep {
    int32_t node;
    uint32_t coefficient;
};
constexpr uint32_t kTanStart = 0xFE34E3A5;
constexpr TanStep kTanSteps[10] = {
    {0x01CCCCCC, 0xFCEB901A}, {0x01666666, 0x0A44F19D}, {0x01000000, 0xF59CAB63}, {0x00999999, 0xF9C12219},
    {0x00333333, 0x16BC31BB}, {0x00051EB8, 0x00440D74}, {0x00008312, 0xD9CD8811}, {0x00004189, 0xFFFA2214},
    {0x00000D1B, 0x72977063}, {0x00000000, 0x00000000},
};

// An angle given in 20 fraction bits, rounded into m bits.
int32_t RoundDegrees(int64_t degrees20, int m) {
    if (m < 20)
        return static_cast<int32_t>((degrees20 + (int64_t{1} << (19 - m))) >> (20 - m));
    return Wrap32(degrees20 << (m - 20));
}

// Reduces an angle in n-bit degrees into [0, 360] degrees.
int64_t ReduceTurn(int32_t angle, int n) {
    const int64_t turn = kDeg360 >> (20 - n);
    int64_t a = angle;
    if (a >= turn)
        a %= turn;
    if (a < 0)
        a += turn * (-a / turn + 1);
    return a;
}

} // namespace

int32_t _FPDiv(int32_t a, int32_t b, int n) {
    assert(n >= 0 && n <= 31);
    if (b == 0)
        return a >= 0 ? INT32_MAX : INT32_MIN;
    const bool negative = (a < 0) != (b < 0);
    const int32_t saturated = negative ? INT32_MIN : INT32_MAX;
    const uint64_t ua = Magnitude(a);
    const uint64_t ub = Magnitude(b);
    // The integer quotient reaching 2^(31-n) cannot be represented.
    if (ua >= (ub << (31 - n)))
        return saturated;
    // The dividend is below 2^62 and the quotient below 2^31. The quotient is estimated in
    // double precision, which is much faster than a 64-bit integer division, and then made
    // exact: the estimate is off by at most one.
    const int64_t scaled = static_cast<int64_t>(ua << n);
    const auto divisor = static_cast<int64_t>(ub);
    auto q = static_cast<int64_t>(static_cast<double>(scaled) / static_cast<double>(divisor));
    int64_t r = scaled - q * divisor;
    if (r < 0) {
        --q;
        r += divisor;
    } else if (r >= divisor) {
        ++q;
        r -= divisor;
    }
    if (2 * r >= divisor)
        ++q;
    if (q >= 0x80000000)
        return saturated;
    const auto result = static_cast<int32_t>(q);
    return negative ? -result : result;
}

int32_t FixedNearestMultiple(int32_t v, int32_t step) {
    if (step == 0)
        return v;
    const int32_t biased = Wrap32(v < 0 ? int64_t{v} - step / 2 : int64_t{v} + step / 2);
    return Wrap32(int64_t{step} * (int64_t{biased} / step));
}

int32_t __FPSin(int32_t angle, int n, int m) {
    assert(n >= 0 && n <= 20 && m >= 0 && m <= 30);
    int64_t a = angle;
    const int64_t ninety = kDeg90 >> (20 - n);
    a = a < 0 ? 0 : a > ninety ? ninety : a;
    // A quarter-degree step must be a whole number of units.
    if (n < 2) {
        a <<= 2 - n;
        n = 2;
    }
    const int stepShift = n - 2;
    const int64_t k = (a >> stepShift) & 0x1FF;
    const int64_t r = a - (k << stepShift);
    const int64_t half = stepShift > 0 ? int64_t{1} << (stepShift - 1) : 0;
    const int64_t lo = kSinTable[k];
    const int64_t v = lo + (((int64_t{kSinTable[k + 1]} - lo) * r + half) >> stepShift);
    return static_cast<int32_t>(static_cast<uint64_t>(v + (int64_t{1} << (30 - m))) >> (31 - m));
}

int32_t _FPSin(int32_t angle, int n, int m) {
    assert(n >= 0 && n <= 20);
    const int64_t a = ReduceTurn(angle, n);
    const int64_t ninety = kDeg90 >> (20 - n);
    const int64_t oneEighty = kDeg180 >> (20 - n);
    const int64_t f = a < oneEighty ? a : a - oneEighty;
    const int32_t s = __FPSin(static_cast<int32_t>(f > ninety ? oneEighty - f : f), n, m);
    return a >= oneEighty ? -s : s;
}

int32_t _FPCos(int32_t angle, int n, int m) {
    assert(n >= 0 && n <= 20);
    const int64_t a = ReduceTurn(angle, n);
    const int64_t ninety = kDeg90 >> (20 - n);
    const int64_t oneEighty = kDeg180 >> (20 - n);
    if (a < ninety)
        return __FPSin(static_cast<int32_t>(ninety - a), n, m);
    if (a < 3 * ninety) {
        int64_t g = a - ninety;
        if (g > ninety)
            g = oneEighty - g;
        return -__FPSin(static_cast<int32_t>(g), n, m);
    }
    return __FPSin(static_cast<int32_t>(a - 3 * ninety), n, m);
}

int32_t __VOVTan(int32_t x, int n, int m) {
    assert(n >= 0 && n <= 25 && m >= 0 && m <= 24);
    const int64_t one = int64_t{1} << n;
    const int64_t X = (x < 0 ? 0 : x > one ? one : int64_t{x}) << (25 - n); // 7.25
    auto d = static_cast<int32_t>(kTanStart);
    for (const TanStep& step : kTanSteps) {
        const int32_t term = Saturate32(((X - step.node) * d + (int64_t{1} << 24)) >> 25);
        d = Wrap32(int64_t{static_cast<int32_t>(step.coefficient)} + term);
    }
    if (m < 25)
        return static_cast<int32_t>((int64_t{d} + (int64_t{1} << (24 - m))) >> (25 - m));
    return d;
}

int32_t _VOVTan(int32_t x, int n, int m) {
    const int32_t ax = static_cast<int32_t>(Magnitude(x));
    const int32_t one = static_cast<int32_t>(int64_t{1} << n);
    const int32_t g =
        ax > one ? RoundDegrees(kDeg90, m) - __VOVTan(_FPDiv(one, ax, n), n, m) : __VOVTan(ax, n, m);
    return x < 0 ? -g : g;
}

int32_t _VOVTan2(int32_t y, int32_t x, int n, int m) {
    if (x == 0) {
        const int32_t ninety = RoundDegrees(kDeg90, m);
        return y < 0 ? -ninety : ninety;
    }
    const int32_t g = _VOVTan(_FPDiv(y, x, n), n, m);
    if (x > 0)
        return g;
    const int32_t oneEighty = RoundDegrees(kDeg180, m);
    return y < 0 ? g - oneEighty : g + oneEighty;
}

int32_t FixedTan(int32_t angle) {
    return FixedDiv(_FPSin(angle, 16, 16), _FPCos(angle, 16, 16));
}
