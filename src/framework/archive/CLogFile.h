#pragma once

#include "framework/archive/CFile.h"
#include "imported/coretypes/CString.h"

#include <deque>

// One finished function timer.
struct FunctionTimerStorage {
    double totalTime = 0.0; // [ms]
    CString method;
    CString userData;
    int depth = 0;    // timers running when this one started; 0 = outermost
    int sequence = 0; // start order over the whole process
};

// Orders by start order.
bool sortFunctionDurations(const FunctionTimerStorage& a, const FunctionTimerStorage& b);

// The performance log: text markers while the file is open, and the times of every timed
// function, written at the end. Markers and timers work without a file and then only collect.
class CLogFile : public CFile {
public:
    CLogFile() = default;
    ~CLogFile() override;

    static void StartTimer();
    // [s] since the start of the log and since the previous marker.
    void GetMarkerTimes(double* sinceStart, double* sinceLastMarker);
    // The text is written as it is, without escaping.
    void WriteTextMarker(const unsigned short* text);
    void WriteTextHelper(const unsigned short* text);
    void AddFunctionExecutionTime(const unsigned short* method, const unsigned short* userData,
                                  double milliseconds, int sequence, int depth);
    // A new "Performance Timer Log <date>.xml" in the user configuration folder.
    void InitializeLogFile();
    // Ends the markers, writes the function times and closes the file.
    void UninitializeLogFile();
    void WriteFunctionTimes();

    bool IsOpen() const { return m_hFile != hFileNull; }
    const std::deque<FunctionTimerStorage>& GetRecords() const { return m_records; }

    static double s_logStartTime; // [ms]; 0 until StartTimer

private:
    std::deque<FunctionTimerStorage> m_records;
    double m_lastMarkerTime = -1.0; // [ms]
};

// Times its own scope and hands the time to the log when it ends.
class CFunctionExecutionTimer {
public:
    CFunctionExecutionTimer(const unsigned short* method, CLogFile* log,
                            const unsigned short* userData = nullptr);
    ~CFunctionExecutionTimer();
    CFunctionExecutionTimer(const CFunctionExecutionTimer&) = delete;
    CFunctionExecutionTimer& operator=(const CFunctionExecutionTimer&) = delete;

    static int g_callIndex;
    static int g_callDepthIndex;

private:
    double m_startTime; // [ms]
    CString m_method;
    CLogFile* m_pLog;
    int m_depth;
    int m_sequence;
    CString m_userData;
};
