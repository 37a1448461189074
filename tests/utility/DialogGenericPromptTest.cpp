#include "framework/dialogs/DialogGenericPrompt.h"
#include "framework/dialogs/DialogGenericPrompt.h"
#include "imported/coretypes/char16.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;

// The user replaces the text while the dialog is up.
class TypingPrompt : public DialogGenericPrompt {
public:
    using DialogGenericPrompt::DialogGenericPrompt;
    BOOL OnInitDialog() override {
        const BOOL result = DialogGenericPrompt::OnInitDialog();
        EXPECT_EQ(GetDlgItemText(kIDText), m_strText);
        SetDlgItemText(kIDText, char16_units(u"typed"));
        return result;
    }
};

TEST(DialogGenericPromptTest, OkKeepsTheTypedTextAndCancelTheGivenOne) {
    HeadlessHost::Reset();
    TypingPrompt accepted(nullptr, char16_units(u"Name"), char16_units(u"Enter a name"),
                          char16_units(u"given"));
    EXPECT_EQ(accepted.DoModal(), kIDOK);
    EXPECT_EQ(accepted.m_strText, u"typed");

    TypingPrompt cancelled(nullptr, char16_units(u"Name"), char16_units(u"Enter a name"),
                           char16_units(u"given"));
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_EQ(cancelled.DoModal(), kIDCancel);
    EXPECT_EQ(cancelled.m_strText, u"given");
    EXPECT_EQ(HeadlessHost::ModalLog().front(), u"Name");
}

TEST(DialogGenericPromptTest, AnEmptyTitleLeavesTheDialogsOwn) {
    HeadlessHost::Reset();
    DialogGenericPrompt prompt(nullptr, char16_units(u""), char16_units(u"Prompt"), char16_units(u""));
    prompt.SetCaption(char16_units(u"Prompt Title"));
    prompt.DoModal();
    ASSERT_EQ(HeadlessHost::ModalLog().size(), 1u);
    EXPECT_EQ(HeadlessHost::ModalLog().front(), u"Prompt Title");
}

} // namespace
