#include "framework/dialogs/DialogGenericPrompt.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;

const unsigned short* Text(const char16_t* text) {
    return reinterpret_cast<const unsigned short*>(text);
}

// The user replaces the text while the dialog is up.
class TypingPrompt : public DialogGenericPrompt {
public:
    using DialogGenericPrompt::DialogGenericPrompt;
    BOOL OnInitDialog() override {
        const BOOL result = DialogGenericPrompt::OnInitDialog();
        EXPECT_EQ(GetDlgItemText(kIDText), m_strText);
        SetDlgItemText(kIDText, Text(u"typed"));
        return result;
    }
};

TEST(DialogGenericPromptTest, OkKeepsTheTypedTextAndCancelTheGivenOne) {
    HeadlessHost::Reset();
    TypingPrompt accepted(nullptr, Text(u"Name"), Text(u"Enter a name"), Text(u"given"));
    EXPECT_EQ(accepted.DoModal(), kIDOK);
    EXPECT_EQ(accepted.m_strText, u"typed");

    TypingPrompt cancelled(nullptr, Text(u"Name"), Text(u"Enter a name"), Text(u"given"));
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_EQ(cancelled.DoModal(), kIDCancel);
    EXPECT_EQ(cancelled.m_strText, u"given");
    EXPECT_EQ(HeadlessHost::ModalLog().front(), u"Name");
}

TEST(DialogGenericPromptTest, AnEmptyTitleLeavesTheDialogsOwn) {
    HeadlessHost::Reset();
    DialogGenericPrompt prompt(nullptr, Text(u""), Text(u"Prompt"), Text(u""));
    prompt.SetCaption(Text(u"Prompt Title"));
    prompt.DoModal();
    ASSERT_EQ(HeadlessHost::ModalLog().size(), 1u);
    EXPECT_EQ(HeadlessHost::ModalLog().front(), u"Prompt Title");
}

} // namespace
