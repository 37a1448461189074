#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CNotSupportedException.h"
#include "framework/exceptions/CUserException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const unsigned short* s) {
    std::u16string out;
    for (; *s != 0; ++s) {
        out += char16_t(*s);
    }
    return out;
}

// The messages the exceptions compose, replaced by texts of the test's own while it runs.
class CExceptionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Define(AFX_IDP_FILE_NONE + CFileException::fileNotFound, u"Cannot find %1.");
        Define(AFX_IDS_UNNAMED_FILE, u"untitled");
        Define(AFX_IDP_ARCH_NONE + CArchiveException::badClass, u"%1 holds an unknown object.");
        Define(AFX_IDS_USER_EXCEPTION, std::u16string(200, u'u').c_str());
        CString::AddStringTableForSearch("dod2az");
    }
    static void TearDownTestSuite() { AfxDefineExceptionMessages(); }
    static void Define(UINT id, const char16_t* text) { CString::DefineString("dod2az", id, CString(text)); }
};

struct CountedException : CException {
    explicit CountedException(int* deaths) : m_deaths(deaths) {}
    ~CountedException() override { ++*m_deaths; }
    int* m_deaths;
};

} // namespace

TEST_F(CExceptionTest, OsErrorsMapToFileCauses) {
    struct Case {
        long error;
        int cause;
    } cases[] = {{0, 0},   {-33, 8}, {-34, 13}, {-35, 3}, {-36, 10},  {-37, 3},  {-38, 6},  {-39, 14},
                 {-40, 9}, {-41, 1}, {-42, 4},  {-43, 2}, {-44, 5},   {-47, 11}, {-48, 15}, {-49, 11},
                 {-50, 1}, {-51, 6}, {-54, 5},  {-61, 5}, {-5000, 5}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause);
    }
    EXPECT_EQ(CFileException::WinOsErrorToException(183), CFileException::accessDenied);
    EXPECT_EQ(CFileException::WinOsErrorToException(80), CFileException::accessDenied);
    EXPECT_EQ(CFileException::WinOsErrorToException(145), CFileException::removeCurrentDir);
    EXPECT_EQ(CFileException::WinOsErrorToException(-5), CFileException::generic);
    EXPECT_EQ(CFileException::WinOsErrorToException(0), CFileException::none);
}

TEST_F(CExceptionTest, ThrowOsErrorThrowsOnlyForFailures) {
    EXPECT_NO_THROW(CFileException::ThrowOsError(0, CString(u"a")));
    try {
        CFileException::ThrowOsError(-48, CString(u"/tmp/dup"));
        FAIL() << "no throw";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileExists);
        EXPECT_EQ(e->m_lOsError, -48);
        EXPECT_TRUE(e->m_strFileName == u"/tmp/dup");
        EXPECT_TRUE(e->m_bAutoDelete);
        e->Delete();
    }
}

TEST_F(CExceptionTest, SharedExceptionsSurviveDelete) {
    for (int round = 0; round < 2; ++round) {
        try {
            AfxThrowMemoryException();
        } catch (CMemoryException* e) {
            EXPECT_EQ(e, &_simpleMemoryException);
            EXPECT_FALSE(e->m_bAutoDelete);
            e->Delete();
        }
    }
    try {
        AfxThrowNotSupportedException();
    } catch (CException* e) {
        EXPECT_EQ(e, &_simpleNotSupportedException);
    }
    try {
        AfxThrowUserException();
    } catch (CUserException* e) {
        EXPECT_NE(e, &_simpleUserException);
        EXPECT_TRUE(e->m_bAutoDelete);
        EXPECT_EQ(e->m_nResourceID, AFX_IDS_USER_EXCEPTION);
        e->Delete();
    }
}

TEST_F(CExceptionTest, MessagesAreComposedAndCutToTheBuffer) {
    unsigned short buffer[64];
    CFileException named(CFileException::fileNotFound, -43, CString(u"a.oxa"));
    EXPECT_TRUE(named.GetErrorMessage(buffer, 64));
    EXPECT_EQ(Text(buffer), u"Cannot find a.oxa.");
    CFileException unnamed(CFileException::fileNotFound);
    EXPECT_TRUE(unnamed.GetErrorMessage(buffer, 64));
    EXPECT_EQ(Text(buffer), u"Cannot find untitled.");
    EXPECT_TRUE(unnamed.GetErrorMessage(buffer, 5));
    EXPECT_EQ(Text(buffer), u"Cann");

    UINT help = 0;
    CArchiveException archive(CArchiveException::badClass, CString(u"doc"));
    EXPECT_TRUE(archive.GetErrorMessage(buffer, 8, &help));
    EXPECT_EQ(Text(buffer), u"doc hol");
    EXPECT_EQ(help, AFX_IDP_ARCH_NONE + CArchiveException::badClass);

    // The simple exception keeps at most 127 units of its message.
    CUserException user;
    unsigned short wide[300];
    EXPECT_TRUE(user.GetErrorMessage(wide, 300));
    EXPECT_EQ(Text(wide), std::u16string(127, u'u'));
    EXPECT_TRUE(user.GetErrorMessage(wide, 3));
    EXPECT_EQ(Text(wide), u"uu");

    CException base;
    buffer[0] = 'x';
    EXPECT_FALSE(base.GetErrorMessage(buffer, 64));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(base.GetErrorMessage(nullptr, 0));
}

TEST_F(CExceptionTest, TryCleanupDeletesOnlyAllocatedExceptionsOnce) {
    int deaths = 0;
    {
        AFX_EXCEPTION_LINK outer;
        EXPECT_EQ(*AfxGetExceptionContext(), &outer);
        {
            AFX_EXCEPTION_LINK inner;
            EXPECT_EQ(inner.m_pLinkPrev, &outer);
            try {
                throw new CountedException(&deaths);
            } catch (CException* e) {
                (*AfxGetExceptionContext())->m_pException = e;
            }
            AfxTryCleanup();
        }
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(*AfxGetExceptionContext(), &outer);
        try {
            AfxThrowMemoryException();
        } catch (CException* e) {
            outer.m_pException = e;
        }
        AfxTryCleanup();
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(*AfxGetExceptionContext(), nullptr);
    EXPECT_EQ(_simpleMemoryException.m_nResourceID, AFX_IDS_MEMORY_EXCEPTION);

    // A handler that rethrows keeps its exception alive past the block.
    CountedException* kept = nullptr;
    {
        AFX_EXCEPTION_LINK block;
        block.m_pException = kept = new CountedException(&deaths);
        EXPECT_EQ(AfxThrowLastCleanup(), &block);
        AfxTryCleanup();
    }
    EXPECT_EQ(deaths, 1);
    kept->Delete();
    EXPECT_EQ(deaths, 2);
}

TEST_F(CExceptionTest, ReportErrorFallsBackToTheGivenMessage) {
    CException base;
    EXPECT_EQ(base.ReportError(0, 0), 1);
    CFileException file(CFileException::fileNotFound);
    EXPECT_EQ(file.ReportError(0, 0), 1);
}

TEST(ExceptionMessages, NameMessagesCarryThePlaceholder) {
    CString::AddStringTableForSearch("dod2az");
    const CString placeholder(u"%1");
    for (UINT id = AFX_IDP_NO_ERROR_AVAILABLE; id <= AFX_IDP_ARCH_NONE + CArchiveException::badSchema; ++id) {
        const bool named =
            (id >= AFX_IDP_FILE_NONE && id <= AFX_IDP_FILE_NONE + CFileException::fileExists) ||
            id >= AFX_IDP_ARCH_NONE;
        const bool simple = id <= AFX_IDS_USER_EXCEPTION || id == AFX_IDS_UNNAMED_FILE;
        if (!named && !simple)
            continue;
        SCOPED_TRACE(id);
        CString text;
        ASSERT_TRUE(text.LoadString(id));
        EXPECT_EQ(text.Find(placeholder) >= 0, named);
    }
    unsigned short buffer[128];
    CArchiveException unnamed(CArchiveException::endOfFile);
    ASSERT_TRUE(unnamed.GetErrorMessage(buffer, 128));
    CString unnamedText;
    unnamedText.LoadString(AFX_IDS_UNNAMED_FILE);
    EXPECT_GE(CString(buffer).Find(unnamedText), 0);
}
