#include "framework/documents/MessageBoxReviewChanges.h"

#include "platform/host/HeadlessHost.h"

#include <string>

namespace {

constexpr int kIDReview = 1;

} // namespace

int MessageBoxReviewChanges(int modifiedCount) {
    std::u16string text = u"You have ";
    for (char digit : std::to_string(modifiedCount))
        text += char16_t(digit);
    text += u" documents with unsaved changes. Do you want to review these changes before quitting?";
    return HeadlessHost::RunModal(text, kIDReview);
}
