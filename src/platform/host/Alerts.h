#pragma once

#include <string>
#include <string_view>
#include <vector>

// Alerts, message boxes and warning dialogs of the headless host: each is recorded with its
// text, title and style and answered from the host's scripted modal queue (default OK).
namespace plat::ui {

struct AlertRecord {
    std::u16string text;
    std::u16string title;
    unsigned style;
};

// Scripts the button code the next alert answers with.
void PushAnswer(int answer);
int ShowAlert(std::u16string_view text, std::u16string_view title, unsigned style);
// A sheet attached to a window: recorded like an alert, but it answers later, so it takes no
// scripted answer.
void ShowSheet(std::u16string_view text, std::u16string_view title, unsigned style);
const std::vector<AlertRecord>& Alerts();
void ClearAlerts();

// The check box state the next warning dialog ends with (default: unticked).
void PushCheckBoxAnswer(bool ticked);
bool TakeCheckBoxAnswer();

int BeepCount();

} // namespace plat::ui

// The system beep; counted, never heard.
void SysBeep(short duration);
