#include "framework/objects/AtomTable.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {} // namespace

TEST(AtomTable, AddsNamesInAtomOrder) {
    AtomTable<CaseInsensitiveString, unsigned long> table(0, 100);
    EXPECT_EQ(table.AtomFromString(char16_units(u"width"), FALSE), 0u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"width"), TRUE), 100u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"height"), TRUE), 101u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"WIDTH"), FALSE), 100u);
    EXPECT_EQ(table.StringFromAtom(101), CString(u"height"));
    EXPECT_TRUE(table.StringFromAtom(102).IsEmpty());
    EXPECT_TRUE(table.StringFromAtom(99).IsEmpty());
}

TEST(StaticAtomTable, SizedByHashPrimeAndLaterDuplicatesWin) {
    std::vector<StaticAtomTableItem<unsigned long>> items;
    std::vector<std::u16string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back(u"name" + std::u16string(1, char16_t(u'A' + i % 26)) +
                        std::u16string(size_t(i / 26 + 1), u'x'));
    for (int i = 0; i < 100; ++i)
        items.push_back({static_cast<unsigned long>(i + 10), char16_units(names[size_t(i)].c_str())});
    StaticAtomTable<CaseInsensitiveString, unsigned long> hundred(0, items.data(), 100);
    EXPECT_EQ(hundred.GetHashTableSize(), 193u);
    EXPECT_EQ(hundred.GetFirstAtom(), 10u);
    EXPECT_EQ(hundred.AtomFromString(char16_units(u"NAMEBX")), 11u);
    EXPECT_EQ(hundred.AtomFromString(char16_units(u"absent")), 0u);

    StaticAtomTable<CaseInsensitiveString, unsigned long> ten(0, items.data(), 10);
    EXPECT_EQ(ten.GetHashTableSize(), 17u);

    StaticAtomTableItem<unsigned long> dup[] = {
        {1, char16_units(u"a")}, {2, char16_units(u"b")}, {3, char16_units(u"A")}};
    StaticAtomTable<CaseInsensitiveString, unsigned long> dupTable(99, dup, 3);
    EXPECT_EQ(dupTable.AtomFromString(char16_units(u"a")), 3u);

    StaticAtomTable<const unsigned short*, unsigned long> empty(7, nullptr, 0);
    EXPECT_EQ(empty.GetFirstAtom(), 8u);
    EXPECT_EQ(empty.AtomFromString(char16_units(u"a")), 7u);
}

TEST(DualCaseStaticAtomTable, LooksUpExactlyOrWithoutCase) {
    StaticAtomTableItem<unsigned long> items[] = {{1, char16_units(u"onClick")},
                                                  {2, char16_units(u"onLoad")}};
    DualCaseStaticAtomTable<unsigned long> table(0, items, 2);
    using T = DualCaseStaticAtomTable<unsigned long>;
    EXPECT_EQ(table.AtomFromString(char16_units(u"onClick"), T::CaseSensitive), 1u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"ONCLICK"), T::CaseSensitive), 0u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"ONCLICK"), T::CaseInsensitive), 1u);
    EXPECT_EQ(table.AtomFromString(char16_units(u"onload"), T::CaseInsensitive), 2u);
}
