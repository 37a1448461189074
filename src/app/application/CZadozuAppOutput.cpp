#include "app/application/CZadozuApp.h"
#include "app/playerhost/CTraceHost.h"

void CZadozuApp::BuildOutputWindow(BOOL onlyShow) {
    if (onlyShow && m_bOutputWindowShown)
        return;
    m_bOutputWindowShown = !m_bOutputWindowShown;
}

CTraceHost* CZadozuApp::GetTraceHost() {
    if (!m_pTraceHost)
        m_pTraceHost = std::make_unique<CTraceHost>();
    return m_pTraceHost.get();
}

void CZadozuApp::AppendTraceLine(const unsigned short* text) {
    GetTraceHost()->AppendLine(text, 1);
}
