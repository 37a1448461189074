#include "framework/application/AfxGlobals.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string Text(const unsigned short* text) {
    return text == nullptr ? std::u16string() : std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::unique_ptr<CWnd> MakeChild(const char16_t* className, UINT id) {
    auto wnd = std::make_unique<CWnd>();
    EXPECT_TRUE(wnd->CreateEx(0, char16_units(className), char16_units(u"first"), WS_CHILD, 0, 0, 40, 20,
                              nullptr, id));
    return wnd;
}

TEST(WindowServicesTest, TextAndIdentifierReachTheFrameworkWindow) {
    auto wnd = MakeChild(u"AfxWnd42", 1234);
    AfxSetWindowText(wnd->m_pImpl, char16_units(u"second"));
    CString text;
    wnd->GetWindowText(text);
    EXPECT_EQ(Text(text), u"second");
    EXPECT_EQ(_AfxGetDlgCtrlID(wnd->m_pImpl), 1234);

    // No framework window: nothing happens and nothing is answered.
    AfxSetWindowText(nullptr, char16_units(u"lost"));
    EXPECT_EQ(_AfxGetDlgCtrlID(nullptr), 0);
}

TEST(WindowServicesTest, ClassNamesAreCutToTheBufferAndTerminated) {
    auto wnd = MakeChild(u"AfxFrameOrView42", 1);
    struct Case {
        int size;
        std::u16string expected;
    };
    for (const Case& c : {Case{64, u"AfxFrameOrView42"}, Case{17, u"AfxFrameOrView42"},
                          Case{16, u"AfxFrameOrView4"}, Case{4, u"Afx"}, Case{1, u""}}) {
        SCOPED_TRACE(c.size);
        unsigned short buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), 0xFFFF);
        EXPECT_EQ(GetClassName(wnd->m_pImpl, buffer, c.size), int(c.expected.size()));
        EXPECT_EQ(Text(buffer), c.expected);
    }
    unsigned short buffer[8] = {'x', 0};
    EXPECT_EQ(GetClassName(nullptr, buffer, 8), 0);
    EXPECT_EQ(GetClassName(wnd->m_pImpl, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST(WindowServicesTest, ReleaseCaptureClearsTheCapture) {
    auto wnd = MakeChild(u"AfxWnd42", 1);
    wnd->SetCapture();
    ASSERT_EQ(CWnd::GetCapture(), wnd.get());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(ReleaseCapture());
}

} // namespace
