#include "framework/archive/CArchive.h"
#include "framework/archive/CFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CFileException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A file over a byte vector that can lend its memory to archives (direct mode) or not.
class VectorFile : public CFile {
public:
    explicit VectorFile(bool direct, std::vector<uint8_t> bytes = {})
        : m_direct(direct), m_bytes(std::move(bytes)), m_size(m_bytes.size()) {}

    UINT Read(void* lpBuf, UINT nCount) override {
        const size_t n = std::min<size_t>(nCount, m_size - std::min(m_pos, m_size));
        std::copy_n(m_bytes.begin() + long(m_pos), n, static_cast<uint8_t*>(lpBuf));
        m_pos += n;
        ++m_reads;
        return UINT(n);
    }
    void Write(const void* lpBuf, UINT nCount) override {
        Reserve(m_pos + nCount);
        std::copy_n(static_cast<const uint8_t*>(lpBuf), nCount, m_bytes.begin() + long(m_pos));
        m_pos += nCount;
        m_size = std::max(m_size, m_pos);
    }
    long Seek(long lOff, UINT nFrom) override {
        const long base = nFrom == begin ? 0 : nFrom == end ? long(m_size) : long(m_pos);
        if (base + lOff < 0) {
            AfxThrowFileException(CFileException::badSeek);
        }
        m_pos = size_t(base + lOff);
        return long(m_pos);
    }
    unsigned long GetPosition() const override { return m_pos; }
    CString GetFilePath() const override { return CString(u"/tmp/vector"); }
    UINT GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) override {
        if (!m_direct) {
            return 0;
        }
        switch (nCommand) {
        case bufferCheck:
            return bufferDirect;
        case bufferCommit:
            m_pos += nCount;
            m_size = std::max(m_size, m_pos);
            return 0;
        case bufferWrite:
            Reserve(m_pos + nCount);
            break;
        default:
            nCount = UINT(std::min<size_t>(nCount, m_size - std::min(m_pos, m_size)));
            break;
        }
        *ppBufStart = m_bytes.data() + m_pos;
        *ppBufMax = m_bytes.data() + m_pos + nCount;
        if (nCommand == bufferRead) {
            m_pos += nCount;
        }
        return nCount;
    }

    std::vector<uint8_t> Contents() const { return {m_bytes.begin(), m_bytes.begin() + long(m_size)}; }
    size_t m_pos = 0;
    int m_reads = 0;

private:
    void Reserve(size_t n) {
        if (m_bytes.size() < n) {
            m_bytes.resize(n);
        }
    }
    bool m_direct;
    std::vector<uint8_t> m_bytes;
    size_t m_size;
};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = uint8_t(i * 7 + i / 251);
    }
    return bytes;
}

int CauseOfLoading(std::vector<uint8_t> bytes, bool direct, void (*read)(CArchive&)) {
    VectorFile file(direct, std::move(bytes));
    CArchive ar(&file, CArchive::load, 128);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        EXPECT_TRUE(e->m_strFileName.IsEmpty());
        e->Delete();
        return cause;
    }
    return -1;
}

class CArchiveModes : public ::testing::TestWithParam<bool> {};

} // namespace

TEST(CArchiveTest, ValuesAreLittleEndianAndUnpadded) {
    VectorFile file(false);
    {
        CArchive ar(&file, CArchive::store);
        ar << uint8_t(0x01) << uint16_t(0x0302) << uint32_t(0x07060504) << int32_t(-2) << 1.0f << -2.0;
        ar << static_cast<unsigned long>(0x0B0A0908) << -3L;
    }
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFF, 0xFF,
                                           0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0,
                                           0xC0, 0x08, 0x09, 0x0A, 0x0B, 0xFD, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(file.Contents(), expected);

    // Four stored bytes widen to long: unsigned long by zeros, long by the sign.
    VectorFile stored(false, {0xFD, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x08, 0x09, 0x0A, 0x0B});
    CArchive in(&stored, CArchive::load);
    unsigned long dw = 0;
    long l = 0;
    long positive = 0;
    in >> dw >> l >> positive;
    EXPECT_EQ(dw, 0xFFFFFFFDul);
    EXPECT_EQ(l, -3L);
    EXPECT_EQ(positive, 0x0B0A0908L);
}

TEST(CArchiveTest, CountsUseTheEscapeFromFFFFOn) {
    struct Case {
        DWORD count;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        VectorFile file(false);
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteCount(c.count);
        }
        EXPECT_EQ(file.Contents(), c.bytes);
        file.m_pos = 0;
        CArchive in(&file, CArchive::load);
        EXPECT_EQ(in.ReadCount(), c.count);
    }
}

TEST_P(CArchiveModes, MixedValuesAndBlocksRoundTripAcrossBufferBoundaries) {
    const std::vector<uint8_t> block = Pattern(1000);
    VectorFile file(GetParam());
    {
        CArchive ar(&file, CArchive::store, 128);
        for (int i = 0; i < 300; ++i) {
            ar << uint8_t(i) << uint16_t(i * 3) << uint32_t(i * 100003u) << float(i) / 3 << double(i) * 1e10;
            if (i % 50 == 0) {
                ar.Write(block.data(), UINT(i + 200)); // below, at and above whole buffers
            }
            ar.WriteCount(DWORD(i) * 400);
        }
        ar.Close();
    }
    file.m_pos = 0;
    CArchive ar(&file, CArchive::load, 128);
    for (int i = 0; i < 300; ++i) {
        uint8_t b = 0;
        uint16_t w = 0;
        uint32_t dw = 0;
        float f = 0;
        double d = 0;
        ar >> b >> w >> dw >> f >> d;
        ASSERT_EQ(b, uint8_t(i));
        ASSERT_EQ(w, uint16_t(i * 3));
        ASSERT_EQ(dw, uint32_t(i * 100003u));
        ASSERT_EQ(f, float(i) / 3);
        ASSERT_EQ(d, double(i) * 1e10);
        if (i % 50 == 0) {
            std::vector<uint8_t> read(size_t(i) + 200);
            ASSERT_EQ(ar.Read(read.data(), UINT(read.size())), read.size());
            ASSERT_TRUE(std::equal(read.begin(), read.end(), block.begin()));
        }
        ASSERT_EQ(ar.ReadCount(), DWORD(i) * 400);
    }
}

TEST_P(CArchiveModes, ReadDeliversAShortCountAtTheEndWithoutThrowing) {
    const std::vector<uint8_t> bytes = Pattern(700);
    VectorFile file(GetParam(), bytes);
    CArchive ar(&file, CArchive::load, 128);
    uint8_t first = 0;
    ar >> first;
    std::vector<uint8_t> rest(1000);
    EXPECT_EQ(ar.Read(rest.data(), 0), 0u);
    EXPECT_EQ(ar.Read(rest.data(), UINT(rest.size())), 699u);
    EXPECT_TRUE(std::equal(bytes.begin() + 1, bytes.end(), rest.begin()));
    EXPECT_EQ(ar.Read(rest.data(), 10), 0u);
}

TEST_P(CArchiveModes, RunningOutOfDataThrowsEndOfFile) {
    const bool direct = GetParam();
    EXPECT_EQ(CauseOfLoading({}, direct,
                             [](CArchive& ar) {
                                 uint8_t b;
                                 ar >> b;
                             }),
              CArchiveException::endOfFile);
    EXPECT_EQ(CauseOfLoading({1, 2, 3}, direct,
                             [](CArchive& ar) {
                                 uint32_t v;
                                 ar >> v;
                             }),
              CArchiveException::endOfFile);
    EXPECT_EQ(CauseOfLoading({1, 2, 3, 4, 5, 6, 7}, direct,
                             [](CArchive& ar) {
                                 double d;
                                 ar >> d;
                             }),
              CArchiveException::endOfFile);
    // A count announcing 32 bits that are not there.
    EXPECT_EQ(CauseOfLoading({0xFF, 0xFF, 0x01}, direct, [](CArchive& ar) { ar.ReadCount(); }),
              CArchiveException::endOfFile);
    // A value straddling the end of a refill.
    std::vector<uint8_t> bytes(129);
    EXPECT_EQ(CauseOfLoading(bytes, direct,
                             [](CArchive& ar) {
                                 uint8_t skip[127];
                                 ar.Read(skip, 127);
                                 uint32_t v;
                                 ar >> v;
                             }),
              CArchiveException::endOfFile);
}

TEST_P(CArchiveModes, ClosingALoadingArchiveGivesUnreadBytesBack) {
    VectorFile file(GetParam(), Pattern(500));
    CArchive ar(&file, CArchive::load, 128);
    uint16_t w = 0;
    ar >> w;
    EXPECT_GT(file.m_pos, 2u); // read ahead
    ar.Close();
    EXPECT_EQ(file.m_pos, 2u);
}

TEST_P(CArchiveModes, WrongDirectionIsRefused) {
    VectorFile file(GetParam(), Pattern(10));
    CArchive loading(&file, CArchive::load);
    try {
        loading << uint8_t(1);
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        EXPECT_TRUE(e->m_strFileName == u"/tmp/vector");
        e->Delete();
    }
    VectorFile out(GetParam());
    CArchive storing(&out, CArchive::store);
    uint8_t b = 0;
    try {
        storing >> b;
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_FALSE(loading.IsStoring());
}

INSTANTIATE_TEST_SUITE_P(BufferedAndDirect, CArchiveModes, ::testing::Bool());

TEST(CArchiveTest, DestructionFlushesUnlessToldNotTo) {
    VectorFile flushed(false);
    {
        CArchive ar(&flushed, CArchive::store);
        ar << uint32_t(7);
    }
    EXPECT_EQ(flushed.Contents().size(), 4u);
    VectorFile kept(false);
    {
        CArchive ar(&kept, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << uint32_t(7);
    }
    EXPECT_TRUE(kept.Contents().empty());
}

TEST(CArchiveTest, UsesTheCallersBufferOfAtLeast128Bytes) {
    uint8_t buffer[256] = {};
    VectorFile file(false);
    {
        CArchive ar(&file, CArchive::store, 256, buffer);
        ar << uint32_t(0xA1B2C3D4);
        EXPECT_EQ(buffer[0], 0xD4); // not yet in the file
        EXPECT_TRUE(file.Contents().empty());
    }
    EXPECT_EQ(file.Contents().size(), 4u);

    // Too small: raised to 128 and the caller's buffer is ignored.
    uint8_t tiny[16] = {};
    VectorFile other(false, Pattern(200));
    CArchive ar(&other, CArchive::load, 16, tiny);
    uint8_t b = 0;
    ar >> b;
    EXPECT_EQ(other.m_pos, 128u);
    EXPECT_EQ(tiny[0], 0);
}
