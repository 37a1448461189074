#include "CompileHelpers.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscDebugRecorder.h"
#include "scriptcompiler/QscFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct DebugCompile {
    explicit DebugCompile(const std::string& script, std::vector<int> lines = {}, int type = 1)
        : breakpoints(std::move(lines)) {
        info.moduleNumber = 3;
        info.debugFlag = 1;
        info.breakpointCount = static_cast<int>(breakpoints.size());
        info.breakpoints = breakpoints.data();
        compiler = std::make_unique<RecordingCompiler>(
            6, &info, static_cast<QuillscriptCompiler::ACTIONTYPE>(type), 0, 1);
        compiler->CompileScript(const_cast<char*>(script.c_str()), QuillscriptCompiler::kUTF8, true);
    }
    ~DebugCompile() { delete[] info.moduleName; }

    std::string Data(int delta = 0) {
        std::unique_ptr<unsigned char[]> data(compiler->GetDebugData(delta, false));
        return data ? Hex(data.get(), compiler->GetDebugSize()) : std::string("null");
    }

    std::vector<int> breakpoints;
    QsActionsContainerInfo info;
    std::unique_ptr<RecordingCompiler> compiler;
};

// Script record: tag 0, module 3, script tag -1, name "" and text as UTF-8.
const char* kScriptRecord = "00 00 00 00 03 00 00 00 FF FF FF FF 00";

TEST(QsDebugInfoTest, RecordsScriptOffsetsAndHitBreakpoints) {
    QsCompiler::SetNeedBreakpointWarning(false);
    DebugCompile compile("stop();\n\nplay();", {3});
    std::string expected = std::string(kScriptRecord) + " 73 74 6F 70 28 29 3B 0A 0A 70 6C 61 79 28 29 3B 00"
                                                        " 01 00 00 00 03 00 00 00 01 00 00 00 00 00 00 00"
                                                        " 01 00 00 00 03 00 00 00 03 00 00 00 01 00 00 00"
                                                        " 02 00 00 00 03 00 03 00";
    EXPECT_EQ(compile.Data(), expected);
    EXPECT_FALSE(QsCompiler::NeedBreakpointWarning());
    // The records went out once; the sink keeps them for a second call.
    EXPECT_EQ(compile.Data(), expected);
}

TEST(QsDebugInfoTest, SharedOffsetKeepsTheLargestLineAndMissedBreakpointsWarn) {
    QsCompiler::SetNeedBreakpointWarning(false);
    DebugCompile compile(";\n// note\nstop();", {2});
    std::string data = compile.Data();
    // One offset record, at byte 0, for line 3; the comment line's breakpoint is not written.
    EXPECT_NE(data.find("01 00 00 00 03 00 00 00 03 00 00 00 00 00 00 00"), std::string::npos);
    EXPECT_EQ(data.find("01 00 00 00 03 00 00 00 01 00 00 00"), std::string::npos);
    EXPECT_EQ(data.find("02 00 00 00 03 00"), std::string::npos);
    EXPECT_TRUE(QsCompiler::NeedBreakpointWarning());
}

TEST(QsDebugInfoTest, ButtonOffsetsCountTheRecordHeaderAndCopiesShift) {
    DebugCompile compile("on (release) {\n  play();\n}", {}, 2);
    QscDebugRecorder target;
    EXPECT_EQ(compile.compiler->CopyDebugData(&target, 100), 100);
    target.WriteAllDebugInfo();
    QsRecorder& sink = target.GetSink();
    std::string data = Hex(sink.GetBuffer(), sink.GetLength());
    // play() starts after the 4-byte condition record header: 4 + 100.
    EXPECT_NE(data.find("01 00 00 00 03 00 00 00 02 00 00 00 68 00 00 00"), std::string::npos) << data;

    RecordingCompiler plain(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    EXPECT_EQ(plain.CopyDebugData(&target, 7), 7);
    EXPECT_EQ(plain.GetDebugData(0, false), nullptr);
}

TEST(QsDebugInfoTest, RecorderSharesEntriesAndFirstEntryWins) {
    QscDebugRecorder a;
    a.AddOffset(5, QsDebugOffset{1, 2, 3});
    QscDebugRecorder b;
    b.AddOffset(5, QsDebugOffset{9, 9, 9});
    a.Copy(&b);
    EXPECT_EQ(b.Lookup(5)->GetOffsets()[0].line, 9);
    QscDebugRecorder c;
    a.Copy(&c);
    EXPECT_EQ(c.Lookup(5), a.Lookup(5));
    c.AdjustOffsets(-1, 10, 3);
    EXPECT_EQ(a.Lookup(5)->GetOffsets()[0].offset, 13);
    c.Clear();
    EXPECT_EQ(a.Lookup(5)->GetOffsets()[0].offset, 13);
}

class QsFileCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("qsfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    char16string Write(const char* name, const std::string& bytes) {
        std::filesystem::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QsWide(path.string().c_str());
    }

    std::filesystem::path m_dir;
};

TEST_F(QsFileCompileTest, ByteOrderMarksChooseTheEncoding) {
    const struct {
        const char* name;
        std::string bytes;
        int encoding;
    } cases[] = {
        {"le.qs",
         std::string("\xFF\xFE"
                     "s\0t\0o\0p\0(\0)\0;\0",
                     16),
         0},
        {"be.qs", std::string("\xFE\xFF\0s\0t\0o\0p\0(\0)\0;", 16), 1},
        {"bom8.qs", "\xEF\xBB\xBFstop();", 0},
        {"plain16.qs", std::string("s\0t\0o\0p\0(\0)\0;\0!", 15), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char16string path = Write(c.name, c.bytes);
        EXPECT_EQ(QscReadFile(path.c_str(), c.encoding), QsWide("stop();"));
        RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
        EXPECT_TRUE(compiler.Compile(const_cast<unsigned short*>(path.c_str()), true,
                                     static_cast<QuillscriptCompiler::QSENCODING>(c.encoding), true));
        std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Hex(bytes.get(), compiler.GetQsBytesLength()), "07 00");
    }
}

TEST_F(QsFileCompileTest, MissingOrEmptyFilesCompileNothing) {
    char16string missing = QsWide((m_dir / "absent.qs").string().c_str());
    char16string empty = Write("empty.qs", "");
    for (const char16string& path : {missing, empty, QsWide(m_dir.string().c_str())}) {
        RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
        EXPECT_FALSE(compiler.Compile(const_cast<unsigned short*>(path.c_str()), true,
                                      QuillscriptCompiler::kUTF8, true));
        EXPECT_EQ(compiler.GetQsBytesCopy(), nullptr);
        EXPECT_TRUE(compiler.reports.empty());
    }
}

// Scripts and includes are read only when they are regular files within the size limit: a
// folder, a device that never ends and a pipe without a writer are refused at once.
TEST_F(QsFileCompileTest, SpecialAndHugeFilesAreRefused) {
    std::filesystem::path fifo = m_dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::path huge = m_dir / "huge.qs";
    std::ofstream(huge).put('x');
    std::filesystem::resize_file(huge, kQscMaxFileSize + 1);
    Write("limit.qs", std::string(kQscMaxFileSize - 8, ' ') + "stop();");
    const struct {
        std::string path;
        QscFile::Problem problem;
    } cases[] = {
        {m_dir.string(), QscFile::kNotRegularFile},        {"/dev/zero", QscFile::kNotRegularFile},
        {fifo.string(), QscFile::kNotRegularFile},         {huge.string(), QscFile::kTooLarge},
        {(m_dir / "none").string(), QscFile::kCannotOpen}, {(m_dir / "limit.qs").string(), QscFile::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char16string path = QsWide(c.path.c_str());
        std::string bytes = "old";
        QscFile::Problem problem = QscFile::kReadFailed;
        EXPECT_EQ(QscReadFileBytes(path.c_str(), bytes, &problem), c.problem == QscFile::kNone);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(bytes.size(), c.problem == QscFile::kNone ? kQscMaxFileSize - 1 : 0u);
        EXPECT_NE(QscDescribeProblem(c.problem), nullptr);

        if (c.problem == QscFile::kNone)
            continue;
        std::string include = "#include \"" + c.path + "\"\nstop();\n";
        CompileResult result = CompileUTF8(include, 6, QuillscriptCompiler::kFrame, kQsOptionResolveIncludes);
        EXPECT_EQ(ReportList(result), "1043@1");
    }
}

TEST_F(QsFileCompileTest, FileErrorsNameTheFile) {
    char16string path = Write("bad.qs", "x = ;");
    RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    compiler.Compile(const_cast<unsigned short*>(path.c_str()), true, QuillscriptCompiler::kUTF8, true);
    ASSERT_TRUE(compiler.ErrorsExist());
    ASSERT_NE(compiler.GetLastError(), nullptr);
    EXPECT_EQ(char16string(compiler.GetLastError()->GetFileName()), path);
}

// The message file named by the hook gives the reports their texts.
TEST_F(QsFileCompileTest, MessageFileFromTheHook) {
    struct WithMessages : RecordingCompiler {
        using RecordingCompiler::RecordingCompiler;
        unsigned short* ResolveErrorFilePath() override { return path.data(); }
        char16string path;
    };
    QuillscriptCompiler::Shutdown();
    WithMessages compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    compiler.path =
        Write("messages.xml", "\xEF\xBB\xBF<m><error id=\"1004\" text=\"Unexpected \u2018%1\u2019.\"/></m>");
    char script[] = "x = ;";
    compiler.CompileScript(script, QuillscriptCompiler::kUTF8, true);
    ASSERT_EQ(compiler.reports.size(), 1u);
    EXPECT_EQ(compiler.reports[0].message, u"Unexpected \u2018=\u2019.");
    QuillscriptCompiler::Shutdown();
}

TEST(QscFileTest, ClosedFilesAndWriting) {
    QscFile file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), -1);
    EXPECT_EQ(file.Write(buffer, 4), -1);
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_FALSE(file.Close());

    std::filesystem::path path = std::filesystem::temp_directory_path() / "qscfile-write.bin";
    char16string wide = QsWide(path.string().c_str());
    ASSERT_TRUE(file.Open(wide.c_str(), 1));
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(wide.c_str(), 0));
    EXPECT_EQ(file.GetLength(), 6);
    EXPECT_EQ(file.Read(buffer, 0), 0);
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(file.Read(buffer, 4), 2);
    // Writing truncates.
    ASSERT_TRUE(file.Open(wide.c_str(), 1));
    EXPECT_EQ(file.GetLength(), 0);
    file.Close();
    std::filesystem::remove(path);

    short code = 0;
    EXPECT_EQ(GetEncodingFromBOM("\xEF\xBB", 2, code), 0);
    EXPECT_EQ(code, -2);
}

} // namespace
