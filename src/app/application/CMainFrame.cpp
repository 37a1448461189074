#include "app/application/CMainFrame.h"

#include "app/application/CZadozuApp.h"
#include "app/playerhost/CTraceHost.h"

LRESULT CMainFrame::OnOutputWindowText(WPARAM wParam, LPARAM lParam) {
    auto* text = reinterpret_cast<unsigned short*>(lParam);
    if (text == nullptr)
        return 0;
    if (auto* app = dynamic_cast<CZadozuApp*>(AfxGetApp())) {
        app->BuildOutputWindow(TRUE);
        CTraceHost* host = app->GetTraceHost();
        if (wParam != 0)
            host->Clear();
        host->AppendString(text);
    }
    delete[] text;
    return 0;
}
