#include "framework/archive/CLogFile.h"

#include "framework/application/OrvexGetTimer.h"
#include "framework/exceptions/CFileException.h"
#include "framework/objects/CTime.h"
#include "platform/toolbox/files/Files.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <vector>

double CLogFile::s_logStartTime = 0.0;
int CFunctionExecutionTimer::g_callIndex = 0;
int CFunctionExecutionTimer::g_callDepthIndex = 0;

namespace {

constexpr OSType kLogCreator = 0x74747874; // 'ttxt'
constexpr OSType kLogType = 0x54455854;    // 'TEXT'
constexpr unsigned kVersionMajor = 11;
constexpr unsigned kVersionMinor = 5;
constexpr unsigned kBuild = 349;

double Now() {
    return double(OrvexGetTimer());
}

// printf into a string of the system's text, which holds ASCII only here apart from the
// names, which are appended separately.
template <typename... Args> CString Printf(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return CString(buffer);
}

} // namespace

bool sortFunctionDurations(const FunctionTimerStorage& a, const FunctionTimerStorage& b) {
    return a.sequence < b.sequence;
}

CLogFile::~CLogFile() {
    m_records.clear();
}

void CLogFile::StartTimer() {
    s_logStartTime = Now();
}

void CLogFile::GetMarkerTimes(double* sinceStart, double* sinceLastMarker) {
    const double now = Now();
    if (s_logStartTime == 0.0) {
        s_logStartTime = now;
        m_lastMarkerTime = now;
    }
    *sinceStart = (now - s_logStartTime) / 1000.0;
    *sinceLastMarker = (now - m_lastMarkerTime) / 1000.0;
    m_lastMarkerTime = now;
}

void CLogFile::WriteTextMarker(const unsigned short* text) {
    if (text == nullptr)
        return;
    double sinceStart = 0.0;
    double sinceLast = 0.0;
    GetMarkerTimes(&sinceStart, &sinceLast);
    CString line(u"\t\t<Marker text=\"");
    line += text;
    line += Printf("\" currentTime=\"%#g\" timeSinceLastMarker=\"%#g\"/>\r\n", sinceStart, sinceLast);
    WriteTextHelper(line);
}

void CLogFile::WriteTextHelper(const unsigned short* text) {
    if (!IsOpen() || text == nullptr)
        return;
    char* bytes = nullptr;
    // The count includes the terminator, which the log does not take.
    const int count = CStringToMBCS(bytes, CString(text));
    try {
        if (count > 0)
            Write(bytes, UINT(strnlen(bytes, size_t(count))));
    } catch (CFileException* e) {
        e->Delete();
    }
    delete[] bytes;
}

void CLogFile::AddFunctionExecutionTime(const unsigned short* method, const unsigned short* userData,
                                        double milliseconds, int sequence, int depth) {
    if (method == nullptr || method[0] == 0)
        return;
    FunctionTimerStorage record;
    record.totalTime = milliseconds;
    record.method = method;
    if (userData != nullptr)
        record.userData = userData;
    record.depth = depth;
    record.sequence = sequence;
    m_records.push_back(record);
}

void CLogFile::InitializeLogFile() {
    const CString name = CTime::GetCurrentTime().Format(
        reinterpret_cast<const unsigned short*>(u"Performance Timer Log %m_%d_%Y-%H_%M_%S.xml"));
    const CString path = ZadozuUtilities::GetConfigurationPath(true, ZadozuUtilities::kUserConfig) + name;
    if (ZadozuUtilities::FileExists(path))
        ZadozuUtilities::FileDelete(path, true);
    if (!Open(path, modeCreate | modeWrite))
        return;
    char* posix = nullptr;
    CStringToUTF8(posix, path);
    FSRef ref{};
    if (posix != nullptr && FSPathMakeRef(posix, &ref, nullptr) == 0)
        FSChangeCreatorType(&ref, kLogCreator, kLogType);
    delete[] posix;
    WriteTextHelper(
        Printf("<PerformanceTimerLog platform=\"%s\" version=\"%u.%u\" build=\"%u\">\r\n\t<Markers>\r\n",
               "Mac Intel", kVersionMajor, kVersionMinor, kBuild));
}

void CLogFile::UninitializeLogFile() {
    if (!IsOpen())
        return;
    WriteTextHelper(CString(u"\t</Markers>\r\n"));
    WriteFunctionTimes();
    WriteTextHelper(CString(u"</PerformanceTimerLog>\r\n"));
    Abort();
}

void CLogFile::WriteFunctionTimes() {
    if (!IsOpen())
        return;
    CString text(u"\t<FunctionTimerData>\r\n");
    std::vector<FunctionTimerStorage> records(m_records.begin(), m_records.end());
    std::sort(records.begin(), records.end(), sortFunctionDurations);
    int previousDepth = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const FunctionTimerStorage& r = records[i];
        if (i != 0) {
            if (previousDepth >= r.depth)
                text += u"</Function>";
            text += u"\r\n";
            if (r.depth == 0 && previousDepth != 0)
                text += u"\t</Function>\r\n";
        }
        for (int t = 0; t < r.depth; ++t)
            text += u"\t";
        text += u"\t<Function method=\"";
        text += r.method;
        text += Printf("\" totalTime=\"%#g\"", r.totalTime / 1000.0);
        if (!r.userData.IsEmpty()) {
            text += u" userData=\"";
            text += r.userData;
            text += u"\"";
        }
        text += u">";
        previousDepth = r.depth;
        if (i + 1 == records.size())
            text += u"</Function>\r\n";
    }
    if (!records.empty() && previousDepth != 0)
        text += u"\t</Function>\r\n";
    text += u"\t</FunctionTimerData>\r\n";
    WriteTextHelper(text);
}

CFunctionExecutionTimer::CFunctionExecutionTimer(const unsigned short* method, CLogFile* log,
                                                 const unsigned short* userData)
    : m_startTime(Now()), m_method(method), m_pLog(log), m_depth(g_callDepthIndex++),
      m_sequence(g_callIndex++) {
    if (userData != nullptr)
        m_userData = userData;
}

CFunctionExecutionTimer::~CFunctionExecutionTimer() {
    if (m_pLog != nullptr)
        m_pLog->AddFunctionExecutionTime(m_method, m_userData, Now() - m_startTime, m_sequence, m_depth);
    --g_callDepthIndex;
}
