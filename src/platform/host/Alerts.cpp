#include "platform/host/Alerts.h"

#include "platform/host/HeadlessHost.h"

#include <deque>

namespace {

constexpr int kDefaultAnswer = 1; // OK

std::vector<plat::ui::AlertRecord>& Records() {
    static std::vector<plat::ui::AlertRecord> records;
    return records;
}

std::deque<bool>& CheckBoxAnswers() {
    static std::deque<bool> answers;
    return answers;
}

int& Beeps() {
    static int beeps = 0;
    return beeps;
}

} // namespace

namespace plat::ui {

void PushAnswer(int answer) {
    HeadlessHost::AnswerNextModal(answer);
}

int ShowAlert(std::u16string_view text, std::u16string_view title, unsigned style) {
    Records().push_back({std::u16string(text), std::u16string(title), style});
    return HeadlessHost::RunModal(text, kDefaultAnswer);
}

void ShowSheet(std::u16string_view text, std::u16string_view title, unsigned style) {
    Records().push_back({std::u16string(text), std::u16string(title), style});
}

const std::vector<AlertRecord>& Alerts() {
    return Records();
}

void PushCheckBoxAnswer(bool ticked) {
    CheckBoxAnswers().push_back(ticked);
}

bool TakeCheckBoxAnswer() {
    if (CheckBoxAnswers().empty())
        return false;
    const bool ticked = CheckBoxAnswers().front();
    CheckBoxAnswers().pop_front();
    return ticked;
}

void ClearAlerts() {
    Records().clear();
    CheckBoxAnswers().clear();
    Beeps() = 0;
}

int BeepCount() {
    return Beeps();
}

} // namespace plat::ui

void SysBeep(short) {
    ++Beeps();
}
