#include "imported/coretypes/char16.h"
#include "utility/xml/CDesignNotesAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using Units = std::u16string;

// One in-memory notes file standing in for the notes library.
std::map<Units, Units> gNotes;
int gCalls = 0;

int32_t FakeSet(uint32_t notes, const unsigned short* key, const unsigned short* value) {
    ++gCalls;
    if (notes != 7)
        return 0;
    gNotes[Units(char16_units(key))] = Units(char16_units(value));
    return 1;
}

int32_t FakeRemove(uint32_t, const unsigned short* key) {
    ++gCalls;
    return gNotes.erase(Units(char16_units(key))) == 1 ? 1 : 0;
}

int32_t FakeGet(uint32_t, const unsigned short* key, unsigned short* value, uint32_t maxUnits) {
    ++gCalls;
    const auto found = gNotes.find(Units(char16_units(key)));
    if (found == gNotes.end())
        return 0;
    const size_t count = std::min<size_t>(found->second.size(), maxUnits);
    std::copy_n(found->second.begin(), count, value);
    value[count] = 0;
    return 1;
}

uint32_t FakeOpen(const unsigned short*, uint8_t create) {
    return create ? 7 : 0;
}

class CDesignNotesAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNotes.clear();
        gCalls = 0;
    }
    static DesignNotesFunctions Functions() {
        DesignNotesFunctions functions;
        functions.OpenNotesFileW = FakeOpen;
        functions.SetNoteW = FakeSet;
        functions.RemoveNoteW = FakeRemove;
        functions.GetNoteW = FakeGet;
        return functions;
    }
};

TEST_F(CDesignNotesAdapterTest, KeysOfTheApplicationsOwnNotes) {
    CDesignNotesAdapter adapter(Functions());
    ASSERT_TRUE(adapter.Initialized());
    const uint32_t notes = adapter.OpenNotesFile(CString("file:///site/movie.swf"), true);
    ASSERT_EQ(notes, 7u);

    EXPECT_TRUE(adapter.SetOrvexSource(notes, CString("file:///src/movie.oxa")));
    CString source;
    EXPECT_TRUE(adapter.GetOrvexSource(notes, source));
    EXPECT_EQ(Units(char16_units(source)), u"file:///src/movie.oxa");
    EXPECT_EQ(gNotes.count(u"ox_source"), 1u);

    int count = 5;
    EXPECT_FALSE(adapter.GetReplaceLinkCount(notes, count));
    EXPECT_EQ(count, -1);
    adapter.SetNote(notes, CString(CDesignNotesAdapter::REPLACE_LINK_COUNT), CString("x1"));
    EXPECT_TRUE(adapter.GetReplaceLinkCount(notes, count));
    EXPECT_EQ(count, -1); // not a number
    adapter.SetNote(notes, CString(CDesignNotesAdapter::REPLACE_LINK_COUNT), CString("12"));
    EXPECT_TRUE(adapter.GetReplaceLinkCount(notes, count));
    EXPECT_EQ(count, 12);
    EXPECT_TRUE(adapter.RemoveReplaceLinkCount(notes));

    gNotes[u"ox_replacelink_old_3"] = u"a.html";
    gNotes[u"ox_replacelink_new_3"] = u"b.html";
    CString link;
    EXPECT_TRUE(adapter.GetReplaceLinkOld(notes, 3, link));
    EXPECT_EQ(Units(char16_units(link)), u"a.html");
    EXPECT_TRUE(adapter.GetReplaceLinkNew(notes, 3, link));
    EXPECT_EQ(Units(char16_units(link)), u"b.html");
    EXPECT_TRUE(adapter.RemoveReplaceLinkOld(notes, 3));
    EXPECT_TRUE(adapter.RemoveReplaceLinkNew(notes, 3));
    EXPECT_EQ(gNotes.size(), 1u);                                  // only the source note is left
    EXPECT_FALSE(adapter.SetNote(99, CString("k"), CString("v"))); // any answer but 1 is failure
}

TEST_F(CDesignNotesAdapterTest, OverlongKeysAndMissingFunctionsAreRefusedWithoutACall) {
    CDesignNotesAdapter adapter(Functions());
    const CString longest(std::string(63, 'k').c_str());
    const CString tooLong(std::string(64, 'k').c_str());
    EXPECT_TRUE(adapter.SetNote(7, longest, CString("v")));
    gCalls = 0;
    CString value;
    EXPECT_FALSE(adapter.SetNote(7, tooLong, CString("v")));
    EXPECT_FALSE(adapter.GetNote(7, tooLong, value));
    EXPECT_FALSE(adapter.RemoveNote(7, tooLong));
    EXPECT_EQ(gCalls, 0);

    // Unbound entries answer failure instead of calling nothing.
    CString out;
    EXPECT_FALSE(adapter.GetSiteRootForFile(CString("/site/a.html"), out));
    EXPECT_FALSE(adapter.FilePathToLocalUrl(CString("/site/a.html"), out));
    EXPECT_FALSE(adapter.LocalUrlToFilePath(CString("file:///a"), out));
    EXPECT_EQ(adapter.CloseNotesFile(7), 0);
}

TEST_F(CDesignNotesAdapterTest, WithoutTheBundleNothingIsInitialised) {
    CDesignNotesAdapter adapter; // no notes library in the configuration folder under test
    EXPECT_FALSE(adapter.Initialized());
    CString value;
    EXPECT_EQ(adapter.OpenNotesFile(CString("file:///a"), true), 0u);
    EXPECT_FALSE(adapter.GetNote(1, CString("k"), value));
}

} // namespace
