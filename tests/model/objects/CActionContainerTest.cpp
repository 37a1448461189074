#include "../../framework/ArchiveBytes.h"
#include "../RecordingOXLHandler.h"
#include "DocumentFixture.h"
#include "app/application/CZadozuApp.h"
#include "app/editor/NTETextExternal.h"
#include "app/stageview/CZadozuView.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CActionContainer.h"
#include "package/containers/ExplodedOXLContainerFactory.h"
#include "package/egret/CEgret.h"
#include "utility/strings/MBCString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using archive_bytes::Bytes;

namespace {

const char16_t* kScript = u"trace(\"\u00e9\");\n";

// The active view shows the document, so scripts find its breakpoint count.
class CActionContainerTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        m_view = std::make_unique<CZadozuView>(m_doc.get());
        m_app->SetActiveZadozuView(m_view.get());
    }
    void TearDown() override {
        m_app->SetActiveZadozuView(nullptr);
        m_view.reset();
        DocumentFixture::TearDown();
    }
    Bytes Write(CActionContainer& container, int release) {
        m_doc->SetOxaVersionForSaveAs(release);
        return archive_bytes::Store([&](CArchive& ar) {
            ar.m_pDocument = m_doc.get();
            container.SerializeActions(ar, false);
        });
    }

    std::unique_ptr<CZadozuView> m_view;
};

TEST_F(CActionContainerTest, ANewContainerIsEmpty) {
    CActionContainer container;
    EXPECT_TRUE(container.GetActionText().IsEmpty());
    EXPECT_FALSE(container.HasActions());
    EXPECT_GE(container.GetModuleID(), 0);
    EXPECT_LE(container.GetModuleID(), 32767);
}

TEST_F(CActionContainerTest, TheNewerCopyOfTheTextWins) {
    CActionContainer container;
    container.SetActionText(CString("a();"));
    EXPECT_EQ(container.GetTextState(), CActionContainer::kActionTextNewer);
    EXPECT_EQ(container.GetActionText(), CString("a();"));
    NTETextExternal* editor = container.GetNTETextExternal();
    EXPECT_EQ(container.GetTextState(), CActionContainer::kTextInSync);
    CString inEditor;
    editor->GetAllText(inEditor);
    EXPECT_EQ(inEditor, CString("a();"));

    int changed = -1;
    editor->SetTextFromUserString(CString("b();"));
    container.OnUpdateTextExternal(&changed);
    EXPECT_EQ(changed, 0) << "non-empty to non-empty";
    EXPECT_EQ(container.GetTextState(), CActionContainer::kEditorNewer);
    EXPECT_TRUE(container.HasActions());
    EXPECT_EQ(container.GetActionText(), CString("b();"));
    EXPECT_EQ(container.GetTextState(), CActionContainer::kTextInSync);

    editor->SetTextFromUserString(CString());
    container.OnUpdateTextExternal(&changed);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(container.HasActions());
}

TEST_F(CActionContainerTest, TheDocumentCountFollowsRealBreakpointChanges) {
    {
        CActionContainer container;
        container.SetBreakpoint(3);
        container.SetBreakpoint(3);
        container.SetBreakpoint(10);
        EXPECT_EQ(m_doc->GetBreakpointCount(), 2);
        container.RemoveBreakpoint(7);
        EXPECT_EQ(m_doc->GetBreakpointCount(), 2);
        container.RemoveBreakpoint(3);
        EXPECT_EQ(m_doc->GetBreakpointCount(), 1);
        const int lines[] = {1, 2, 2, 5};
        container.UpdateBreakpoints(lines, 4);
        EXPECT_EQ(m_doc->GetBreakpointCount(), 3);
        int n = 0;
        std::unique_ptr<int[]> got(container.GetBreakpoints(&n));
        EXPECT_EQ(n, 3);
    }
    EXPECT_EQ(m_doc->GetBreakpointCount(), 0) << "a destroyed container takes its breakpoints along";
}

TEST_F(CActionContainerTest, ErrorMarkersAnswerMinusOneOutsideTheList) {
    CActionContainer container;
    const int lines[] = {4, 9};
    container.RefreshErrorMarkers(lines, 2);
    EXPECT_TRUE(container.HasErrorMarkers());
    EXPECT_EQ(container.GetErrorLineAtIndex(1), 9);
    EXPECT_EQ(container.GetErrorLineAtIndex(2), -1);
    EXPECT_EQ(container.GetErrorLineAtIndex(-1), -1);
}

TEST_F(CActionContainerTest, Release9RecordHoldsBreakpointsCollapseAndUTF16) {
    CActionContainer container;
    container.SetActionText(CString(kScript));
    container.SetBreakpoint(2);
    container.SetBreakpoint(5);
    const int folds[] = {10, 20};
    container.SetOffsetsArray(folds, 2);
    const Bytes bytes = Write(container, 9);
    const Bytes expectedScript = archive_bytes::Store([&](CArchive& ar) { ar << CString(kScript); });
    Bytes expected;
    auto put = [&](int v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(BYTE(uint32_t(v) >> (8 * i)));
    };
    put(5);
    put(1);
    put(container.GetModuleID());
    put(2);
    put(2);
    put(5);
    put(2);
    put(10);
    put(20);
    expected.insert(expected.end(), expectedScript.begin(), expectedScript.end());
    EXPECT_EQ(bytes, expected);

    CActionContainer copy;
    archive_bytes::Load(bytes, [&](CArchive& ar) { copy.SerializeActions(ar, false); });
    EXPECT_EQ(copy.GetActionText(), CString(kScript));
    EXPECT_TRUE(copy.HasBreakpoint(2));
    EXPECT_TRUE(copy.HasBreakpoint(5));
    EXPECT_EQ(copy.GetCollapseRecord(), container.GetCollapseRecord());
    EXPECT_NE(copy.GetModuleID() == container.GetModuleID() ? 0 : 1, 2) << "the reader keeps its own id";
}

TEST_F(CActionContainerTest, OlderReleasesWriteMultiByteScripts) {
    struct Case {
        int release;
        int version;
    };
    for (const Case& c : {Case{5, 0}, Case{6, 1}, Case{7, 4}, Case{8, 4}}) {
        SCOPED_TRACE(c.release);
        CActionContainer container;
        container.SetActionText(CString("go();"));
        container.SetBreakpoint(1);
        const Bytes bytes = Write(container, c.release);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(bytes[0], c.version);
        CActionContainer copy;
        archive_bytes::Load(bytes, [&](CArchive& ar) { copy.SerializeActions(ar, false); });
        EXPECT_EQ(copy.GetActionText(), CString("go();")) << "every version reads back what it wrote";
        EXPECT_EQ(copy.HasBreakpoint(1), c.version >= 1);
        if (c.version < 4) {
            const Bytes script =
                archive_bytes::Store([](CArchive& ar) { ar << MBCString(CString("go();")); });
            EXPECT_TRUE(std::equal(script.rbegin(), script.rend(), bytes.rbegin())) << "a multi-byte script";
        }
    }
    CActionContainer none;
    EXPECT_EQ(Write(none, 6).size(), 4u * 4 + 1) << "release 6: no collapse record";
}

TEST_F(CActionContainerTest, MangledRecordsThrow) {
    auto cause = [](const Bytes& bytes) {
        return archive_bytes::LoadCause(bytes, [](CArchive& ar) {
            CActionContainer copy;
            copy.SerializeActions(ar, false);
        });
    };
    EXPECT_EQ(cause(Bytes{6, 0, 0, 0, 1, 0, 0, 0}), 3);
    EXPECT_EQ(cause(Bytes{5, 0, 0, 0, 7, 0, 0, 0}), 3) << "an unknown text kind";
    // A breakpoint count far beyond the bytes left is refused before anything is read for it.
    EXPECT_NE(cause(Bytes{5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), -1);
    EXPECT_NE(cause(Bytes{5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), -1);

    CActionContainer container;
    container.SetActionText(CString(kScript));
    container.SetBreakpoint(1);
    const Bytes good = Write(container, 11);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(cause(Bytes(good.begin(), good.begin() + cut)), -1);
    }
}

TEST_F(CActionContainerTest, LegacyStatementBreakpointsBecomeLines) {
    Bytes bytes;
    auto put = [&](int v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(uint32_t(v) >> (8 * i)));
    };
    put(2); // version
    put(0); // statements
    put(1234);
    put(2);
    put(0);
    put(2);
    const Bytes statements = archive_bytes::Store(
        [](CArchive& ar) { ar << 3 << CString("a();") << CString("b();") << CString("c();"); });
    bytes.insert(bytes.end(), statements.begin(), statements.end());
    CActionContainer container;
    archive_bytes::Load(bytes, [&](CArchive& ar) { container.SerializeActions(ar, false); });
    EXPECT_TRUE(container.HasBreakpoint(1));
    EXPECT_FALSE(container.HasBreakpoint(2));
    EXPECT_TRUE(container.HasBreakpoint(3));
    EXPECT_EQ(container.GetActionText(), CString("a();\nb();\nc();\n"));
}

TEST_F(CActionContainerTest, OlderReleasesWarnOfBreakpointsAndFolds) {
    CActionContainer container;
    CStringArray warnings;
    EXPECT_FALSE(container.GetSerializeWarning(6, warnings));
    container.SetBreakpoint(1);
    const int folds[] = {1, 2};
    container.SetOffsetsArray(folds, 2);
    EXPECT_TRUE(container.GetSerializeWarning(6, warnings));
    ASSERT_EQ(warnings.GetSize(), 2);
    EXPECT_EQ(warnings.GetAt(0), CString("Breakpoints"));
    EXPECT_EQ(warnings.GetAt(1), CString("Code Collapse"));
}

TEST_F(CActionContainerTest, ThePackageFormListsBreakpointsAndDropsControlCharacters) {
    CActionContainer container;
    container.SetActionText(CString(u"a\f\tb\r\nc\u0001"));
    container.SetBreakpoint(3);
    container.SetBreakpoint(10);
    RecordingOXLHandler handler;
    EXPECT_EQ(container.WriteOXLQuillscript(&handler, nullptr), 1);
    EXPECT_EQ(handler.Transcript(), "startQuillscript \"3,10\" null \"\"\n"
                                    "startProperty 59\n"
                                    "appendCDATASection \"a\tb\r\nc\" -1\n"
                                    "endProperty 59\n"
                                    "endQuillscript\n");

    CActionContainer empty;
    RecordingOXLHandler none;
    EXPECT_EQ(empty.WriteOXLQuillscript(&none, nullptr), 1);
    EXPECT_TRUE(none.lines.empty());

    CActionContainer read;
    EXPECT_EQ(read.ReadOXLQuillscript(nullptr, "3,10", "4,8", nullptr, "x();"), 1);
    EXPECT_TRUE(read.HasBreakpoint(3) && read.HasBreakpoint(10));
    int n = 0;
    std::unique_ptr<int[]> offsets(read.GetOffsetsArray(&n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(offsets[1], 8);
    EXPECT_EQ(read.GetActionText(), CString("x();"));
}

TEST_F(CActionContainerTest, JunkInThePackageListsIsSkipped) {
    CActionContainer container;
    EXPECT_EQ(container.ReadOXLQuillscript(nullptr, "3,,x,10,99999999999,-2", "junk", nullptr, nullptr), 1);
    int n = 0;
    std::unique_ptr<int[]> lines(container.GetBreakpoints(&n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(lines[0], -2);
    EXPECT_EQ(lines[1], 3);
    EXPECT_EQ(lines[2], 10);
    EXPECT_TRUE(container.GetCollapseRecord().IsEmpty());
    EXPECT_TRUE(container.GetActionText().IsEmpty());
}

TEST_F(CActionContainerTest, AScriptFromItsOwnPackageFileKeepsThatName) {
    const std::string folder = m_folder.Path("package");
    std::filesystem::create_directories(folder + "/LIBRARY");
    std::ofstream(folder + "/DOMDocument.xml") << "<DOMDocument/>";
    std::ofstream(folder + "/LIBRARY/main.qs") << "fromFile();";
    egrt::COXLFile* file = nullptr;
    ASSERT_EQ(
        egrt::CEgret::OpenOXLCustom(folder.c_str(), egrt::kOpenRead, file, getExplodedOXLContainerFactory()),
        nullptr);

    CActionContainer container;
    container.ReadOXLQuillscript(file, nullptr, nullptr, "LIBRARY/main.qs", "inline();");
    EXPECT_EQ(container.GetActionText(), CString("fromFile();"));
    EXPECT_EQ(container.GetScriptFileName(), CString("LIBRARY/main.qs"));

    container.SetActionText(CString("edited();"));
    RecordingOXLHandler handler;
    EXPECT_EQ(container.WriteOXLQuillscript(&handler, file), 1);
    EXPECT_EQ(handler.lines.front(), "startQuillscript null null \"LIBRARY/main.qs\"");
    std::ifstream written(folder + "/LIBRARY/main.qs");
    std::string contents((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "edited();");

    // A name that leaves the package is not followed.
    CActionContainer outside;
    outside.ReadOXLQuillscript(file, nullptr, nullptr, "../../etc/passwd", "inline();");
    EXPECT_EQ(outside.GetActionText(), CString("inline();"));
    EXPECT_TRUE(outside.GetScriptFileName().IsEmpty());
    egrt::CEgret::CloseOXL(file);
}

} // namespace
