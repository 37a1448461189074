#include "framework/ArchiveBytes.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "utility/collections/OrvexCMapStringToOb.h"
#include "utility/strings/MBCString.h"
#include "utility/strings/MapCharsForString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using archive_bytes::Bytes;
using archive_bytes::LoadCause;
using archive_bytes::Store;

TEST(EncodingArchiveTest, LengthPrefixes) {
    struct Case {
        size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MBCString text;
        text.assign(c.length, 'x');
        Bytes stored = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(stored.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + ptrdiff_t(c.prefix.size())), c.prefix);
        MBCString back;
        back.assign("stale");
        LoadCause(stored, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text);
    }
    struct Read {
        Bytes bytes;
        UINT length;
        int charSize;
    } reads[] = {
        {{0xFF, 0xFE, 0xFF, 0x03}, 3, 2},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 1},
        {{0xFF, 0xFE, 0xFF, 0xFF, 0x10, 0x01}, 0x110, 2},
        {{0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, 0xFFFE, 2},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(testing::PrintToString(r.bytes));
        EXPECT_EQ(LoadCause(r.bytes,
                            [&](CArchive& ar) {
                                int charSize = 0;
                                EXPECT_EQ(AfxReadStringLength(ar, charSize), r.length);
                                EXPECT_EQ(charSize, r.charSize);
                            }),
                  -1);
    }
    EXPECT_EQ(Store([](CArchive& ar) { AfxWriteStringLength_(ar, 3, true); }),
              (Bytes{0xFF, 0xFE, 0xFF, 0x03}));
}

TEST(EncodingArchiveTest, ReadsBothFormsAndMapsWindowsBytes) {
    MBCString text;
    LoadCause({0x02, 'a', 0xE9}, [&](CArchive& ar) { ar >> text; });
    EXPECT_EQ(text, "a\x8E");
    gSuppressMapping = 1;
    LoadCause({0x02, 'a', 0xE9}, [&](CArchive& ar) { ar >> text; });
    gSuppressMapping = 0;
    EXPECT_EQ(text, "a\xE9");
    // UTF-16 text comes in the default code page; ASCII is the same in all of them.
    LoadCause({0xFF, 0xFE, 0xFF, 0x02, 'h', 0, 'i', 0}, [&](CArchive& ar) { ar >> text; });
    EXPECT_EQ(text, "hi");
    CString back;
    MBCString(CString(u"plain")).getCString(back);
    EXPECT_TRUE(back == u"plain");
}

TEST(EncodingArchiveTest, CorruptLengthsThrowEndOfFileWithoutHugeAllocations) {
    const Bytes corrupt[] = {
        {0x05, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
        {0xFF, 0xFF},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 'a', 0, 'b', 0, 'c', 0, 'd', 0},
    };
    for (const Bytes& bytes : corrupt) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(LoadCause(bytes,
                            [](CArchive& ar) {
                                MBCString text;
                                ar >> text;
                            }),
                  CArchiveException::endOfFile);
        EXPECT_EQ(LoadCause(bytes,
                            [](CArchive& ar) {
                                CString text;
                                UTFMap::ReadActionsFromArchive(ar, text, 3);
                            }),
                  CArchiveException::endOfFile);
    }
}

TEST(EncodingArchiveTest, ActionBlocksTravelPackedInAString) {
    CString actions;
    LoadCause({0x06, 1, 2, 3, 4, 5, 6},
              [&](CArchive& ar) { UTFMap::ReadActionsFromArchive(ar, actions, 3); });
    ASSERT_EQ(actions.GetLength(), 4);
    EXPECT_EQ(actions[0], 0x0201);
    EXPECT_EQ(actions[2], 0x0605);
    EXPECT_EQ(actions[3], 0);
    LoadCause({0x05, 1, 2, 3, 4, 5}, [&](CArchive& ar) { UTFMap::ReadActionsFromArchive(ar, actions, 3); });
    ASSERT_EQ(actions.GetLength(), 3);
    EXPECT_EQ(actions[1], 0x0403);
    EXPECT_EQ(actions[2], 0);
    LoadCause({0x04, 1, 2, 3, 4}, [&](CArchive& ar) { UTFMap::ReadActionsFromArchive(ar, actions, 2); });
    EXPECT_EQ(actions.GetLength(), 2);
    LoadCause({0xFF, 0xFE, 0xFF, 0x01, 0x34, 0x12},
              [&](CArchive& ar) { UTFMap::ReadActionsFromArchive(ar, actions, 2); });
    ASSERT_EQ(actions.GetLength(), 1);
    EXPECT_EQ(actions[0], 0x1234);
    LoadCause({0x00}, [&](CArchive& ar) { UTFMap::ReadActionsFromArchive(ar, actions, 2); });
    EXPECT_TRUE(actions.IsEmpty());
}

TEST(EncodingArchiveTest, StringMapsRoundTripThroughMultibyteKeys) {
    OrvexCMapStringToString map;
    map.SetAt(CString(u"alpha"), CString(u"one"));
    map.SetAt(CString(u"beta"), CString(u"two"));
    Bytes stored = Store([&](CArchive& ar) { map.SerializeMBCS(ar); });
    OrvexCMapStringToString back;
    LoadCause(stored, [&](CArchive& ar) { back.SerializeMBCS(ar); });
    EXPECT_EQ(back.GetCount(), 2);
    CString value;
    EXPECT_TRUE(back.Lookup(CString(u"beta"), value));
    EXPECT_TRUE(value == u"two");
    EXPECT_EQ(LoadCause(Bytes(stored.begin(), stored.end() - 2),
                        [](CArchive& ar) {
                            OrvexCMapStringToString cut;
                            cut.SerializeMBCS(ar);
                        }),
              CArchiveException::endOfFile);
}

} // namespace
