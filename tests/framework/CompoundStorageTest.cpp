#include "framework/archive/COleStreamFile.h"
#include "framework/archive/GWOle.h"
#include "framework/archive/OleStorageMachO.h"
#include "framework/archive/OleStreamMachO.h"
#include "framework/exceptions/CFileException.h"
#include "imported/coretypes/char16.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

constexpr DWORD kDocumentCreate = 0x11012;
constexpr DWORD kDocumentOpen = 0x10012;
constexpr DWORD kDocumentOpenReadOnly = 0x10010;
constexpr DWORD kStreamWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
constexpr OSType kCreator = 0x4F584150; // [four-char code]
constexpr OSType kFileType = 0x4F584144;
constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CompoundStorage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GWOleInitialize()); }

    FSRef MakeFile(const std::string& name, const std::string& bytes = std::string()) {
        const std::string path = m_folder.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        FSRef ref;
        EXPECT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), noErr);
        return ref;
    }

    // A document with a "Contents" stream and a sub-storage holding one more stream.
    FSRef MakeDocument(const std::string& contents) {
        FSRef ref = MakeFile("doc.oxa");
        IStorage* root = nullptr;
        EXPECT_EQ(GWStgCreateDocfileFSRef(&ref, kCreator, kFileType, 0, kDocumentCreate, 0, &root), S_OK);
        {
            COleStreamFile file;
            EXPECT_TRUE(file.CreateStream(root, char16_units(u"Contents"), kStreamWrite));
            file.Write(contents.data(), static_cast<UINT>(contents.size()));
        }
        IStorage* media = nullptr;
        EXPECT_EQ(root->CreateStorage("Media", kStreamWrite, 0, 0, &media), S_OK);
        COleStreamFile sound;
        EXPECT_TRUE(sound.CreateStream(media, char16_units(u"Sound 1"), kStreamWrite));
        sound.Write("wave", 4);
        sound.Close();
        media->Release();
        EXPECT_EQ(root->Commit(0), S_OK);
        root->Release();
        return ref;
    }

    TempFolder m_folder;
};

// Every operation fails with one failure code.
class FailingStream : public IStream {
public:
    static constexpr HRESULT kFailure = STG_E_ACCESSDENIED;
    HRESULT QueryInterface(const IID&, void**) override { return kFailure; }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT Read(void*, uint32_t, uint32_t*) override { return kFailure; }
    HRESULT Write(const void*, uint32_t, uint32_t*) override { return kFailure; }
    HRESULT Seek(int64_t, DWORD, uint64_t*) override { return kFailure; }
    HRESULT SetSize(uint64_t) override { return kFailure; }
    HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return kFailure; }
    HRESULT Commit(DWORD) override { return kFailure; }
    HRESULT Revert() override { return kFailure; }
    HRESULT LockRegion(uint64_t, uint64_t, DWORD) override { return kFailure; }
    HRESULT UnlockRegion(uint64_t, uint64_t, DWORD) override { return kFailure; }
    HRESULT Stat(tagSTATSTG*, DWORD) override { return kFailure; }
    HRESULT Clone(IStream**) override { return kFailure; }
    uint32_t refs = 1;
};

} // namespace

TEST_F(CompoundStorage, WrittenDocumentIsACompoundFileThatReadsBack) {
    std::string contents(200000, '\0');
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 31 + 7);
    FSRef ref = MakeDocument(contents);

    EXPECT_EQ(ReadBytes(ref.path).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileType, kFileType);
    EXPECT_EQ(info.finderInfo.fileCreator, kCreator);

    IStorage* root = nullptr;
    ASSERT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), S_OK);
    COleStreamFile file;
    ASSERT_TRUE(file.OpenStream(root, char16_units(u"Contents"), kStreamRead));
    EXPECT_EQ(file.GetLength(), contents.size());
    std::string back(contents.size(), '\0');
    EXPECT_EQ(file.Read(back.data(), static_cast<UINT>(back.size() + 10)), contents.size());
    EXPECT_EQ(back, contents);
    EXPECT_EQ(file.Seek(0, CFile::end), static_cast<long>(contents.size()));
    EXPECT_EQ(file.Seek(-100, CFile::current), static_cast<long>(contents.size() - 100));
    EXPECT_EQ(file.Seek(10, CFile::begin), 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    file.Close();

    IStorage* media = nullptr;
    ASSERT_EQ(root->OpenStorage("Media", nullptr, kStreamRead, nullptr, 0, &media), S_OK);
    COleStreamFile sound;
    ASSERT_TRUE(sound.OpenStream(media, char16_units(u"Sound 1"), kStreamRead));
    char wave[8] = {};
    EXPECT_EQ(sound.Read(wave, sizeof wave), 4u);
    EXPECT_EQ(std::string(wave), "wave");
    sound.Close();
    media->Release();

    CFileException error;
    EXPECT_FALSE(file.OpenStream(root, char16_units(u"Missing"), kStreamRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    root->Release();
    EXPECT_EQ(OleStorageMachO::LiveCount(), 0);
    EXPECT_EQ(OleStreamMachO::LiveCount(), 0);
}

TEST_F(CompoundStorage, RevertDropsUncommittedChangesAndTheFileStaysAsCommitted) {
    FSRef ref = MakeDocument("committed");
    const std::string before = ReadBytes(ref.path);

    IStorage* root = nullptr;
    ASSERT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), S_OK);
    {
        COleStreamFile file;
        ASSERT_TRUE(file.CreateStream(root, char16_units(u"Contents"), kStreamWrite));
        file.Write("changed", 7);
    }
    EXPECT_EQ(root->DestroyElement("Media"), S_OK);
    EXPECT_EQ(ReadBytes(ref.path), before);
    EXPECT_EQ(root->Revert(), S_OK);

    COleStreamFile file;
    ASSERT_TRUE(file.OpenStream(root, char16_units(u"Contents"), kStreamRead));
    char text[16] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 9u);
    EXPECT_EQ(std::string(text), "committed");
    file.Close();
    IStorage* media = nullptr;
    EXPECT_EQ(root->OpenStorage("Media", nullptr, kStreamRead, nullptr, 0, &media), S_OK);
    media->Release();
    root->Release();
}

TEST_F(CompoundStorage, SubStorageRevertGoesBackToItsCommittedPart) {
    FSRef ref = MakeDocument("kept");
    IStorage* root = nullptr;
    ASSERT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), S_OK);
    IStorage* media = nullptr;
    ASSERT_EQ(root->OpenStorage("Media", nullptr, kStreamWrite, nullptr, 0, &media), S_OK);
    EXPECT_EQ(media->DestroyElement("Sound 1"), S_OK);
    IStream* extra = nullptr;
    ASSERT_EQ(media->CreateStream("Sound 2", kStreamWrite, 0, 0, &extra), S_OK);
    extra->Release();
    IStorage* fresh = nullptr;
    ASSERT_EQ(root->CreateStorage("Fresh", kStreamWrite, 0, 0, &fresh), S_OK);
    IStream* inFresh = nullptr;
    ASSERT_EQ(fresh->CreateStream("S", kStreamWrite, 0, 0, &inFresh), S_OK);
    inFresh->Release();

    EXPECT_EQ(media->Revert(), S_OK);
    IStream* stream = nullptr;
    EXPECT_EQ(media->OpenStream("Sound 2", nullptr, kStreamRead, 0, &stream), STG_E_FILENOTFOUND);
    ASSERT_EQ(media->OpenStream("Sound 1", nullptr, kStreamRead, 0, &stream), S_OK);
    stream->Release();
    // A storage that was never committed reverts to empty; the root keeps it.
    EXPECT_EQ(fresh->Revert(), S_OK);
    EXPECT_EQ(fresh->OpenStream("S", nullptr, kStreamRead, 0, &stream), STG_E_FILENOTFOUND);
    IStorage* again = nullptr;
    ASSERT_EQ(root->OpenStorage("Fresh", nullptr, kStreamRead, nullptr, 0, &again), S_OK);
    again->Release();
    fresh->Release();
    media->Release();
    root->Release();
}

TEST_F(CompoundStorage, EnumElementsListsASnapshotInNameOrder) {
    FSRef ref = MakeDocument("abc");
    IStorage* root = nullptr;
    ASSERT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), S_OK);
    void* handle = nullptr;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, &handle), S_OK);
    auto* elements = static_cast<IEnumSTATSTG*>(handle);
    EXPECT_EQ(root->DestroyElement("Media"), S_OK); // after the snapshot

    tagSTATSTG stats[3] = {};
    uint32_t fetched = 0;
    EXPECT_EQ(elements->Next(3, stats, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_STREQ(stats[0].pwcsName, "Contents");
    EXPECT_EQ(stats[0].type, DWORD(STGTY_STREAM));
    EXPECT_EQ(stats[0].cbSize, 3u);
    EXPECT_STREQ(stats[1].pwcsName, "Media");
    EXPECT_EQ(stats[1].type, DWORD(STGTY_STORAGE));
    for (uint32_t i = 0; i < fetched; ++i)
        std::free(stats[i].pwcsName);

    EXPECT_EQ(elements->Reset(), S_OK);
    EXPECT_EQ(elements->Skip(1), S_OK);
    IEnumSTATSTG* clone = nullptr;
    ASSERT_EQ(elements->Clone(&clone), S_OK);
    EXPECT_EQ(elements->Skip(5), S_FALSE);
    EXPECT_EQ(elements->Next(1, stats, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(clone->Next(1, stats, &fetched), S_OK);
    EXPECT_STREQ(stats[0].pwcsName, "Media");
    std::free(stats[0].pwcsName);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(elements->Release(), 0u);
    EXPECT_EQ(root->EnumElements(0, nullptr, 0, nullptr), STG_E_INVALIDPOINTER);
    root->Release();
}

TEST_F(CompoundStorage, ReadOnlyFileOpensReadOnlyAndRefusesWrites) {
    FSRef ref = MakeDocument("x");
    ASSERT_EQ(chmod(ref.path, 0444), 0);
    IStorage* root = nullptr;
    if (geteuid() != 0) {
        EXPECT_LT(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), 0);
    }
    ASSERT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpenReadOnly, nullptr, 0, &root), S_OK);
    COleStreamFile file;
    ASSERT_TRUE(file.OpenStream(root, char16_units(u"Contents"), kStreamRead));
    try {
        file.Write("y", 1);
        ADD_FAILURE() << "write to a read-only stream";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::WinOsErrorToException(5));
        e->Delete();
    }
    file.Close();
    root->Release();
}

TEST_F(CompoundStorage, StreamWrappersCountReferencesApartFromTheirStorage) {
    IStorage* root = nullptr;
    ASSERT_EQ(GWStgCreateDocfile(0x4011012, 0, &root), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream("S", kStreamWrite, 0, 0, &stream), S_OK);
    EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    EXPECT_EQ(root->Revert(), S_OK);
    IStream* reopened = nullptr;
    EXPECT_EQ(root->OpenStream("S", nullptr, kStreamRead, 0, &reopened), STG_E_FILENOTFOUND);
    EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(static_cast<OleStreamMachO*>(clone)->GetStorage(), root);
    EXPECT_EQ(OleStreamMachO::LiveCount(), 2);
    stream->AddRef();
    stream->Release();
    stream->Release();
    clone->Release();
    EXPECT_EQ(OleStreamMachO::LiveCount(), 0);
    EXPECT_EQ(OleStorageMachO::LiveCount(), 1);
    tagSTATSTG stat{};
    ASSERT_EQ(root->Stat(&stat, 0), S_OK);
    const std::string temporary = stat.pwcsName;
    std::free(stat.pwcsName);
    EXPECT_EQ(root->Release(), 0u);
    EXPECT_EQ(OleStorageMachO::LiveCount(), 0);
    struct stat st {};
    EXPECT_NE(::stat(temporary.c_str(), &st), 0) << "a delete-on-release file outlived its storage";
}

TEST_F(CompoundStorage, ElementNamesAreChecked) {
    IStorage* root = nullptr;
    ASSERT_EQ(GWStgCreateDocfile(0x4011012, 0, &root), S_OK);
    IStream* stream = nullptr;
    for (const char* name : {"", "a/b", "a:b", "12345678901234567890123456789012"})
        EXPECT_EQ(root->CreateStream(name, kStreamWrite, 0, 0, &stream), STG_E_INVALIDNAME) << name;
    ASSERT_EQ(root->CreateStream("1234567890123456789012345678901", kStreamWrite, 0, 0, &stream), S_OK);
    stream->Release();
    EXPECT_EQ(root->CreateStream("1234567890123456789012345678901", kStreamRead, 0, 0, &stream),
              STG_E_FILEALREADYEXISTS);
    root->Release();
}

TEST_F(CompoundStorage, CorruptFilesAreRefusedWithAFailureCode) {
    FSRef good = MakeDocument(std::string(5000, 'c'));
    const std::string bytes = ReadBytes(good.path);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a compound file at all"},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"header only", bytes.substr(0, 512)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FSRef ref = MakeFile(std::string("bad-") + c.name, c.bytes);
        IStorage* root = reinterpret_cast<IStorage*>(0x1);
        EXPECT_LT(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), 0);
        EXPECT_EQ(root, reinterpret_cast<IStorage*>(0x1));
    }
}

TEST_F(CompoundStorage, UnboundComponentAnswersFailureCodes) {
    GWOleUninitialize();
    FSRef ref = MakeFile("x.oxa");
    IStorage* root = nullptr;
    EXPECT_EQ(GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpen, nullptr, 0, &root), STG_E_NOTINITIALIZED);
    EXPECT_EQ(GWStgCreateDocfileFSRef(&ref, 0, 0, 0, kDocumentCreate, 0, &root), STG_E_NOTINITIALIZED);
    EXPECT_EQ(GWStgCreateDocfile(0x4011012, 0, &root), STG_E_NOTINITIALIZED);
    EXPECT_EQ(root, nullptr);
    EXPECT_TRUE(GWOleInitialize());
}

TEST(OleFileException, ResultCodesMapToCauses) {
    struct Case {
        HRESULT code;
        int cause;
        long osError;
    } cases[] = {
        {HRESULT(0x8003FFD5), CFileException::fileNotFound, 65493},     // toolbox -43
        {HRESULT(0x8003FFDE), CFileException::diskFull, 65502},         // toolbox -34
        {HRESULT(0x8003FFCF), CFileException::sharingViolation, 65487}, // toolbox -49
        {HRESULT(0x8003FF00), CFileException::generic, 65280},
        {HRESULT(0x80030100), CFileException::sharingViolation, long(HRESULT(0x80030100))},
        {HRESULT(0x80030106), CFileException::sharingViolation, long(HRESULT(0x80030106))},
        {HRESULT(0x80030102), CFileException::generic, long(HRESULT(0x80030102))},
        {HRESULT(0x80004005), CFileException::generic, long(HRESULT(0x80004005))},
        {HRESULT(0x80030002), CFileException::WinOsErrorToException(2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.code));
        CFileException e;
        _AfxFillOleFileException(&e, c.code);
        EXPECT_EQ(e.m_cause, c.cause);
        EXPECT_EQ(e.m_lOsError, c.osError);
    }
    EXPECT_NO_THROW(_AfxThrowOleFileException(S_OK));
}

TEST(OleFileException, FailedCommitThrowsAndKeepsTheStreamWhileAbortNeverThrows) {
    FailingStream stream;
    {
        COleStreamFile file(&stream);
        file.m_bCloseOnDelete = FALSE;
        EXPECT_EQ(file.Read(nullptr, 0), 0u);
        try {
            file.Close();
            ADD_FAILURE() << "commit failure swallowed";
        } catch (CFileException* e) {
            e->Delete();
        }
        EXPECT_EQ(file.m_lpStream, &stream);
        EXPECT_NO_THROW(file.Abort());
        EXPECT_EQ(file.m_lpStream, nullptr);
    }
    EXPECT_EQ(stream.refs, 0u);
    IUnknown* none = nullptr;
    EXPECT_EQ(_AfxRelease(&none), 0u);
}
