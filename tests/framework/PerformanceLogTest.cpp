#include "TempFolder.h"
#include "framework/archive/CLogFile.h"
#include "framework/archive/CLogFile.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of the function-time records as the log writes them, times blanked.
std::string Records(const std::string& log) {
    const size_t start = log.find("\t<FunctionTimerData>");
    std::string body = log.substr(start);
    for (size_t at; (at = body.find("totalTime=\"")) != std::string::npos;) {
        const size_t end = body.find('"', at + 11);
        body.replace(at, end + 1 - at, "T");
    }
    return body;
}

TEST(PerformanceLogTest, NestedTimersAndMarkersInTheFile) {
    TempFolder folder;
    CLogFile log;
    ASSERT_TRUE(log.Open(folder.Text("log.xml"), CFile::modeCreate | CFile::modeWrite));
    log.WriteTextHelper(char16_units(u"<PerformanceTimerLog>\r\n\t<Markers>\r\n"));
    log.WriteTextMarker(char16_units(u"Start & \"go\""));
    {
        CFunctionExecutionTimer a(char16_units(u"A"), &log);
        CFunctionExecutionTimer b(char16_units(u"B"), &log, char16_units(u"data"));
        CFunctionExecutionTimer c(char16_units(u"C"), &log);
        CFunctionExecutionTimer unnamed(char16_units(u""), &log);
    }
    ASSERT_EQ(log.GetRecords().size(), 3u);
    log.UninitializeLogFile();
    EXPECT_FALSE(log.IsOpen());
    const std::string text = folder.Read("log.xml");
    EXPECT_NE(text.find("\t\t<Marker text=\"Start & \"go\"\" currentTime=\""), std::string::npos);
    EXPECT_EQ(Records(text), "\t<FunctionTimerData>\r\n"
                             "\t<Function method=\"A\" T>\r\n"
                             "\t\t<Function method=\"B\" T userData=\"data\">\r\n"
                             "\t\t\t<Function method=\"C\" T></Function>\r\n"
                             "\t</Function>\r\n"
                             "\t</FunctionTimerData>\r\n"
                             "</PerformanceTimerLog>\r\n");
}

TEST(PerformanceLogTest, WithoutAFileOnlyTimesAreKept) {
    CLogFile log;
    log.WriteTextMarker(char16_units(u"nothing"));
    log.WriteTextMarker(nullptr);
    { CFunctionExecutionTimer t(char16_units(u"F"), &log); }
    EXPECT_EQ(log.GetRecords().size(), 1u);
    log.UninitializeLogFile();
    double sinceStart = -1;
    double sinceLast = -1;
    log.GetMarkerTimes(&sinceStart, &sinceLast);
    EXPECT_GE(sinceStart, 0.0);
    EXPECT_GE(sinceLast, 0.0);
}

} // namespace
