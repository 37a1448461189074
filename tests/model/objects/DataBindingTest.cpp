#include "../../framework/ArchiveBytes.h"
#include "model/objects/CDocumentPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using archive_bytes::Bytes;

namespace {

std::vector<uint32_t> Ids(CDocumentPage& page) {
    std::vector<uint32_t> ids;
    for (const DataBinding::CBinding& binding : page.GetAllBindings())
        ids.push_back(binding.GetId());
    return ids;
}

TEST(DataBindingTest, BindingsAreOrderedFoundAndChangedByID) {
    CDocumentPage page;
    const uint32_t a = page.CreateBinding(false, 0)->GetId();
    const uint32_t b = page.CreateBinding(false, 0)->GetId();
    const uint32_t c = page.CreateBinding(true, a)->GetId();
    const uint32_t d = page.CreateBinding(true, 999)->GetId();
    EXPECT_EQ(Ids(page), (std::vector<uint32_t>{a, c, b, d})) << "after an unknown id: at the end";
    EXPECT_EQ(page.FindBinding(c)->GetPage(), &page);
    EXPECT_EQ(page.FindBinding(12345), page.GetAllBindings().end());

    DataBinding::CBinding stranger(&page);
    stranger.SetId(12345);
    page.DestroyBinding(stranger);
    page.ModifyBinding(12345, stranger);
    EXPECT_EQ(Ids(page), (std::vector<uint32_t>{a, c, b, d})) << "unknown ids change nothing";

    page.ModifyBinding(b, stranger);
    EXPECT_EQ(Ids(page), (std::vector<uint32_t>{a, c, 12345, d}));
    page.DestroyBinding(*page.FindBinding(c));
    EXPECT_EQ(Ids(page), (std::vector<uint32_t>{a, 12345, d}));
}

TEST(DataBindingTest, TheBindingRecordIsALengthAndTheXMLText) {
    std::string none;
    EXPECT_EQ(archive_bytes::Store([&](CArchive& ar) { DataBinding::SerializeDataBindings(ar, none); }),
              (Bytes{0, 0, 0, 0}));
    std::string xml = "<bindings><b id=\"1\"/></bindings>";
    const Bytes bytes =
        archive_bytes::Store([&](CArchive& ar) { DataBinding::SerializeDataBindings(ar, xml); });
    ASSERT_EQ(bytes.size(), 4 + xml.size());
    std::string back = "old";
    archive_bytes::Load(bytes, [&](CArchive& ar) { DataBinding::SerializeDataBindings(ar, back); });
    EXPECT_EQ(back, xml);
    EXPECT_EQ(DataBinding::WriteOXLItem(back), xml);

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::string partial = "kept";
        EXPECT_NE(
            archive_bytes::LoadCause(Bytes(bytes.begin(), bytes.begin() + long(cut)),
                                     [&](CArchive& ar) { DataBinding::SerializeDataBindings(ar, partial); }),
            -1);
        EXPECT_EQ(partial, "kept");
    }
    std::string huge;
    EXPECT_EQ(archive_bytes::LoadCause(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'x'},
                                       [&](CArchive& ar) { DataBinding::SerializeDataBindings(ar, huge); }),
              3);
}

} // namespace
