#include "model/objects/COXBHelper.h"

#include "app/application/CZadozuApp.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CException.h"
#include "model/document/CZadozuDoc.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int COXBHelper::m_nEnableOXBTests = 0;

namespace {

constexpr int kSelfCheckLevel = 3;

// The owner's own record, as the side archive receives it, and its whole serialisation.
bool RecordOwner(CObject* owner, CZadozuDoc* doc, CArchive*& side, std::vector<BYTE>& record,
                 std::vector<BYTE>& stream) {
    CMemFile recordFile(1024), streamFile(1024);
    const auto bytesOf = [](CMemFile& file, std::vector<BYTE>& out) {
        out.resize(size_t(file.GetLength()));
        file.Seek(0, CFile::begin);
        if (!out.empty())
            file.Read(out.data(), UINT(out.size()));
    };
    try {
        CArchive recordArchive(&recordFile, CArchive::store, 4096);
        CArchive streamArchive(&streamFile, CArchive::store, 4096);
        recordArchive.m_pDocument = doc;
        streamArchive.m_pDocument = doc;
        side = &recordArchive;
        owner->Serialize(streamArchive);
        side = nullptr;
        recordArchive.Close();
        streamArchive.Close();
    } catch (CException* e) {
        side = nullptr;
        e->Delete();
        return false;
    }
    bytesOf(recordFile, record);
    bytesOf(streamFile, stream);
    return true;
}

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

} // namespace

void COXBHelper::ReloadLevel() {
    CZadozuApp* app = GetZadozuApp();
    if (!app)
        return;
    const int level = app->GetSettingsInt(u"OXA File Logging", 0);
    if (level >= 0 && level <= kSelfCheckLevel)
        m_nEnableOXBTests = level;
}

std::string COXBHelper::GetClassName() const {
    if (!m_pOwner)
        return {};
    // The run-time name carries the compiler's length prefix.
    const char* name = m_pOwner->GetRuntimeClass()->m_lpszClassName;
    while (*name >= '0' && *name <= '9')
        ++name;
    return name;
}

int COXBHelper::GenerateOXB(CZadozuDoc* doc) {
    if (m_nEnableOXBTests != kSelfCheckLevel)
        return 1;
    std::string folder, recordPath, streamPath;
    if (!doc || !m_pOwner || !doc->GetOXBPathAndFilenames(GetClassName(), folder, recordPath, streamPath))
        return 0;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<BYTE> record, stream;
    if (!RecordOwner(m_pOwner, doc, m_pArchive, record, stream) || !WriteFile(recordPath, record) ||
        !WriteFile(streamPath, stream)) {
        std::filesystem::remove(recordPath, error);
        std::filesystem::remove(streamPath, error);
        return 0;
    }
    return 1;
}

int COXBHelper::ValidateOXB(CZadozuDoc* doc) {
    if (m_nEnableOXBTests != kSelfCheckLevel)
        return 1;
    std::string folder, recordPath, streamPath;
    if (!doc || !m_pOwner || !doc->GetOXBPathAndFilenames(GetClassName(), folder, recordPath, streamPath))
        return 1;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) || !std::filesystem::exists(recordPath, error))
        return 1;
    std::vector<BYTE> record, stream;
    if (!RecordOwner(m_pOwner, doc, m_pArchive, record, stream) || record.empty())
        return 1;
    std::ifstream in(recordPath, std::ios::binary);
    size_t offset = 0;
    bool differs = false;
    char chunk[4096];
    while (!differs && in) {
        in.read(chunk, sizeof chunk);
        const size_t got = size_t(in.gcount());
        for (size_t i = 0; i < got; ++i, ++offset)
            if (offset >= record.size() || BYTE(chunk[i]) != record[offset]) {
                differs = true;
                break;
            }
    }
    if (!differs)
        return 1;
    const std::string file = std::filesystem::path(recordPath).filename().string();
    doc->WriteMessageToLog(CString(("Self-check: record " + file + " of class " + GetClassName() +
                                    " differs from offset " + std::to_string(offset))
                                       .c_str()),
                           0, kSelfCheckLevel);
    return 0;
}
