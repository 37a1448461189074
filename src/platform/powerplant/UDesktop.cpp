#include "platform/powerplant/UDesktop.h"

#include "platform/toolbox/windows/MacWindows.h"

bool UDesktop::FrontWindowIsModal() {
    WindowRef front = FrontWindow();
    if (front == nullptr) {
        return false;
    }
    WindowClass windowClass = GetWindowClass(front);
    WindowModality modality = GetWindowModality(front);
    return windowClass == kModalWindowClass || windowClass == kMovableModalWindowClass ||
           modality == kWindowModalityAppModal || modality == kWindowModalitySystemModal;
}
