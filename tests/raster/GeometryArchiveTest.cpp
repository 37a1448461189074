#include "GeometryTestSupport.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "raster/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Store(const MATRIX& m, const SPOINT& p, const SRECT& r) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << m << p << r;
        ar.Close();
    }
    std::vector<uint8_t> bytes(file.GetPosition());
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(GeometryArchiveTest, FieldsAreStoredInOrderAsLittleEndianWords) {
    const MATRIX m = {0x10000, -2, 3, 0x7FFFFFFF, INT32_MIN, 0x01020304};
    const SPOINT p = {-1, 0x0A0B0C0D};
    const SRECT empty = {kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
    const std::vector<uint8_t> bytes = Store(m, p, empty);
    ASSERT_EQ(bytes.size(), 24u + 8u + 16u);
    const auto word = [&bytes](size_t i) {
        return static_cast<int32_t>(bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                                    static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    };
    const int32_t expected[12] = {m.a, m.b, m.c,        m.d,        m.tx,       m.ty,
                                  p.x, p.y, kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(word(i), expected[i]) << i;
    EXPECT_EQ(bytes[24 + 4], 0x0D); // least significant byte first
}

TEST(GeometryArchiveTest, RoundTripsAndRejectsTruncatedData) {
    const MATRIX m = {1, 2, 3, 4, 5, 6};
    const SPOINT p = {INT32_MAX, INT32_MIN};
    const SRECT r = {-10, 10, -20, 20};
    std::vector<uint8_t> bytes = Store(m, p, r);
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        MATRIX m2;
        SPOINT p2;
        SRECT r2;
        ar >> m2 >> p2 >> r2;
        EXPECT_EQ(m2, m);
        EXPECT_EQ(p2, p);
        EXPECT_EQ(r2, r);
        EXPECT_EQ(Store(m2, p2, r2), bytes);
    }
    // A rectangle cut short ends in the archive's end-of-file exception.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size() - 2));
    CArchive ar(&file, CArchive::load);
    MATRIX m2;
    SPOINT p2;
    SRECT r2;
    ar >> m2 >> p2;
    try {
        ar >> r2;
        FAIL() << "a truncated rectangle was read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

} // namespace
