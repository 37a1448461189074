#include "framework/application/RegisterClassesForOrvex.h"
#include "framework/dialogs/CCustomBaseImpl.h"
#include "framework/windows/CImplBase.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LStream.h"
#include "platform/powerplant/URegistrar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A custom pane's description: the pane record, the view record, the caption, then extras.
LStream MakeRecord(int32_t paneID, const char* caption, bool withIcon, int16_t iconID) {
    LStream s;
    s << paneID << int16_t(40) << int16_t(20) << true << true;
    for (int i = 0; i < 4; ++i)
        s << false;
    s << int32_t(5) << int32_t(6) << int32_t(0) << int32_t(-1);
    for (int i = 0; i < 6; ++i)
        s << int32_t(0);
    s << int16_t(0);
    unsigned char text[256];
    text[0] = uint8_t(std::strlen(caption));
    std::memcpy(text + 1, caption, text[0]);
    s.WritePString(text);
    if (withIcon)
        s << iconID;
    s.SetMarker(0);
    return s;
}

class CustomPaneTest : public testing::Test {
protected:
    void SetUp() override {
        URegistrar::DisposeClassTable();
        RegisterClassesForOrvex();
    }
    void TearDown() override { URegistrar::DisposeClassTable(); }
};

TEST_F(CustomPaneTest, StaticImageRecordCarriesTheIconAfterTheCaption) {
    LStream record = MakeRecord(12, "Logo", true, int16_t(0x1234));
    auto* impl =
        static_cast<CStaticImageControlImpl*>(URegistrar::CreateObject(FourCharCode("OSIC"), &record));
    ASSERT_NE(impl, nullptr);
    EXPECT_TRUE(record.AtEnd());
    auto* control = dynamic_cast<CStaticImageControl*>(impl->GetWnd());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetIconID(), 0x1234);
    EXPECT_EQ(control->GetSafeHwnd(), static_cast<CImplBase*>(impl));
    EXPECT_EQ(impl->GetPaneID(), 12);
    const CString& text = impl->GetWindowText();
    EXPECT_EQ(text.GetLength(), 4);
    EXPECT_EQ(text.Compare(CString("Logo")), 0);
    delete impl;
}

TEST_F(CustomPaneTest, DestroyingTheImplementationDeletesItsControl) {
    LStream record = MakeRecord(3, "", false, 0);
    auto* impl = static_cast<CIconButtonImpl*>(URegistrar::CreateObject(FourCharCode("IcnB"), &record));
    ASSERT_NE(impl, nullptr);
    EXPECT_NE(dynamic_cast<CIconButton*>(impl->GetWnd()), nullptr);
    CImplBase* handle = impl;
    delete impl; // the control goes with it; the leak checker would see it otherwise
    EXPECT_FALSE(CImplBase::IsValidWindow(handle));
}

TEST_F(CustomPaneTest, AShortRecordBuildsNothing) {
    LStream full = MakeRecord(3, "Caption", true, 7);
    for (size_t cut : {size_t(0), size_t(10), size_t(30), full.GetLength() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(full.GetLength());
        full.SetMarker(0);
        full.ReadBlock(bytes.data(), bytes.size());
        LStream record(bytes.data(), cut);
        EXPECT_THROW(URegistrar::CreateObject(FourCharCode("OSIC"), &record), LException);
    }
}

TEST_F(CustomPaneTest, ALaterRegistrationReplacesTheCreator) {
    const ClassCreatorFunc before = URegistrar::FindCreator(FourCharCode("SFTR"));
    ASSERT_NE(before, nullptr);
    TRegistrar<CIconButtonImpl>::Register(FourCharCode("SFTR"));
    EXPECT_EQ(URegistrar::FindCreator(FourCharCode("SFTR")), &TRegistrar<CIconButtonImpl>::CreateFromStream);
    EXPECT_EQ(URegistrar::RegisteredClassIDs().size(), 11u);
}

} // namespace
