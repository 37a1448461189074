#include "framework/application/RegisterClassesForOrvex.h"
#include "framework/dialogs/CComboBox.h"
#include "framework/dialogs/CComboBoxImpl.h"
#include "framework/dialogs/CDialogImpl.h"
#include "framework/dialogs/CDialogViewImpl.h"
#include "framework/dialogs/ControlImpls.h"
#include "framework/windows/CScroller.h"
#include "framework/windows/CToolBarWnd.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LStream.h"
#include "platform/powerplant/URegistrar.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

namespace {

// A view's description: the pane record (id, size, states, bindings, place) and the view record.
LStream ViewRecord(int32_t paneID, int16_t width, int16_t height, int32_t left, int32_t top) {
    LStream s;
    s << paneID << width << height << true << true;
    for (int i = 0; i < 4; ++i)
        s << false;
    s << left << top << int32_t(0) << int32_t(-1);
    for (int i = 0; i < 6; ++i)
        s << int32_t(0);
    s << int16_t(0);
    s.SetMarker(0);
    return s;
}

class PaneRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        URegistrar::DisposeClassTable();
        RegisterFrameworkPaneClasses();
    }
    void TearDown() override { URegistrar::DisposeClassTable(); }
};

TEST_F(PaneRegistrationTest, ThirtyFrameworkClassesInTheirOrder) {
    const char* expected[] = {"CScr", "CTbp", "CTbW", "CDlI", "CDVI", "CFVI", "CBI ", "CBOI", "CCBI", "CDDI",
                              "CEI ", "CEIU", "CES ", "CEG ", "CESI", "CER ", "CLBI", "CLCI", "CLNC", "CPCI",
                              "CREI", "CSBI", "CSPI", "CSCI", "CSTI", "CTCI", "CTTP", "CTRE", "CSSI", "CTRD"};
    const std::vector<ClassIDT> ids = URegistrar::RegisteredClassIDs();
    ASSERT_EQ(ids.size(), std::size(expected));
    for (size_t i = 0; i < ids.size(); ++i) {
        const char* e = expected[i];
        EXPECT_EQ(ids[i], uint32_t(uint8_t(e[0])) << 24 | uint32_t(uint8_t(e[1])) << 16 |
                              uint32_t(uint8_t(e[2])) << 8 | uint32_t(uint8_t(e[3])))
            << e;
    }
    // The program's own registration of the dialog view replaces the creation function in place.
    RegisterClassesForOrvex();
    EXPECT_EQ(URegistrar::RegisteredClassIDs()[4], FourCharCode("CDVI"));
    EXPECT_EQ(URegistrar::FindCreator(FourCharCode("CDVI")), &TRegistrar<CDialogViewImpl>::CreateFromStream);
}

TEST_F(PaneRegistrationTest, DescriptionsBuildTheirClassesAndUnknownIdentifiersNothing) {
    LStream scroller = ViewRecord(7, 120, 80, 3, 4);
    auto* made = static_cast<CScroller*>(URegistrar::CreateObject(FourCharCode("CScr"), &scroller));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(scroller.AtEnd());
    EXPECT_EQ(made->GetPaneID(), 7);
    delete made;

    LStream labelEditor = ViewRecord(9, 60, 16, 0, 0);
    auto* editor = static_cast<CTreeCtrlImpl::Table::LabelEditor*>(
        URegistrar::CreateObject(FourCharCode("CTRD"), &labelEditor));
    ASSERT_NE(editor, nullptr);
    SDimension16 size;
    editor->GetFrameSize(size);
    EXPECT_EQ(size.width, 60);
    EXPECT_EQ(size.height, 16);
    delete editor;

    LStream toolBar = ViewRecord(2, 200, 30, 0, 0);
    auto* bar = static_cast<CToolBarWnd*>(URegistrar::CreateObject(FourCharCode("CTbW"), &toolBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->m_strTitle.IsEmpty());
    EXPECT_TRUE(bar->m_strHelp.IsEmpty());
    delete bar;

    // A dialog makes its toolbox window at the described place, modal.
    LStream dialog = ViewRecord(1, 300, 200, 40, 50);
    auto* dialogImpl = static_cast<CDialogImpl*>(URegistrar::CreateObject(FourCharCode("CDlI"), &dialog));
    ASSERT_NE(dialogImpl, nullptr);
    const Rect bounds = GetWindowBounds(dialogImpl->GetMacWindow());
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.right, 340);
    EXPECT_EQ(bounds.bottom, 250);
    EXPECT_TRUE(dialogImpl->HasAttribute(CImplMacWindow::kAttrModal));
    EXPECT_EQ(CImplMacWindow::FromMacWindow(dialogImpl->GetMacWindow()), dialogImpl);
    EXPECT_EQ(dialogImpl->m_nModalResult, 0);
    EXPECT_EQ(dialogImpl->m_pDialog, nullptr);
    delete dialogImpl;

    LStream any = ViewRecord(1, 1, 1, 0, 0);
    EXPECT_EQ(URegistrar::CreateObject(FourCharCode("Zzzz"), &any), nullptr);
    LStream shortRecord;
    shortRecord << int32_t(1);
    shortRecord.SetMarker(0);
    EXPECT_THROW(URegistrar::CreateObject(FourCharCode("CBI "), &shortRecord), LException);
}

TEST_F(PaneRegistrationTest, OneComboBoxPaneServesDescriptionsAndBoxesMadeInCode) {
    LStream record = ViewRecord(12, 90, 20, 5, 6);
    EXPECT_EQ(URegistrar::FindCreator(FourCharCode("CCBI")), &TRegistrar<CComboBoxImpl>::CreateFromStream);
    auto* described = static_cast<CComboBoxImpl*>(URegistrar::CreateObject(FourCharCode("CCBI"), &record));
    ASSERT_NE(described, nullptr);
    EXPECT_TRUE(record.AtEnd());
    EXPECT_EQ(described->GetDlgCtrlID(), 12);
    EXPECT_EQ(described->GetOwnerWnd(), nullptr);
    EXPECT_EQ(described->GetCount(), 0);
    EXPECT_EQ(CountMenuItems(described->GetMenu()), 0);
    delete described;

    CComboBox box;
    box.AddString(reinterpret_cast<const unsigned short*>(u"One"));
    ASSERT_TRUE(box.CreateEx(0, nullptr, nullptr, 0, 0, 0, 80, 20, nullptr, 4));
    auto* made = dynamic_cast<CComboBoxImpl*>(box.GetSafeHwnd());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwnerWnd(), &box);
    EXPECT_EQ(made->GetDlgCtrlID(), 4);
    EXPECT_EQ(CountMenuItems(made->GetMenu()), 1);
}

} // namespace
