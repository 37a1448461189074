#include "app/application/CMainFrame.h"
#include "app/application/CZadozuApp.h"
#include "app/playerhost/CTraceHost.h"
#include "platform/host/OutputSink.h"
#include "utility/files/ZadozuUtilities.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OutputWindowTest, TraceLinesAndPostedTextReachThePanel) {
    plat::ui::ClearOutput();
    CZadozuApp app;
    EXPECT_EQ(ZadozuAppServices::Get(), &app);
    app.m_bBatchProcess = true;
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBox(CString(u"batch note"), 0, false), 0);
    EXPECT_TRUE(app.IsOutputWindowShown());
    EXPECT_EQ(plat::ui::OutputText(), u"batch note\n");

    app.BuildOutputWindow(TRUE);
    EXPECT_TRUE(app.IsOutputWindowShown());
    app.BuildOutputWindow(FALSE);
    EXPECT_FALSE(app.IsOutputWindowShown());

    CMainFrame frame;
    auto* posted = new unsigned short[6];
    std::memcpy(posted, u"fresh", 6 * sizeof(unsigned short));
    frame.OnOutputWindowText(1, reinterpret_cast<LPARAM>(posted));
    EXPECT_TRUE(app.IsOutputWindowShown());
    EXPECT_EQ(plat::ui::OutputText(), u"fresh");
    EXPECT_EQ(frame.OnOutputWindowText(0, 0), 0);

    app.GetTraceHost()->AppendLine(CString(u"cleared"), 0);
    EXPECT_EQ(plat::ui::OutputText(), u"cleared\n");
}
