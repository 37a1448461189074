#include "framework/archive/COleStreamFile.h"

#include "framework/exceptions/CFileException.h"
#include "utility/strings/CUTFConversion.h"

#include <string>

namespace {

constexpr DWORD kLockExclusive = 2;

int MacErrorToCause(int error) {
    switch (error) {
    case -120:
    case -37:
    case -35:
        return CFileException::badPath;
    case -52:
    case -40:
        return CFileException::badSeek;
    case -49:
        return CFileException::sharingViolation;
    case -47:
        return 16;
    case -46:
    case -45:
    case -44:
        return CFileException::lockViolation;
    case -43:
        return CFileException::fileNotFound;
    case -42:
    case -41:
        return CFileException::tooManyOpenFiles;
    case -39:
        return CFileException::endOfFile;
    case -34:
        return CFileException::diskFull;
    case -33:
        return CFileException::directoryFull;
    default:
        return CFileException::generic;
    }
}

void Check(HRESULT code) {
    _AfxThrowOleFileException(code);
}

} // namespace

std::string ConvertTextToOLEString(const unsigned short* text) {
    if (!text)
        return {};
    const int size = CUTFConversion::WideCharToMBChar(text, -1, nullptr, 0, -1);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
    const int written = size > 0 ? CUTFConversion::WideCharToMBChar(text, -1, bytes.data(), size + 1, -1) : 0;
    bytes.resize(static_cast<size_t>(written > 0 ? written : 0));
    return bytes;
}

void _AfxFillOleFileException(CFileException* error, HRESULT code) {
    const uint32_t value = static_cast<uint32_t>(code);
    const uint32_t facility = (value >> 16) & 0x1FFF;
    const uint32_t low = value & 0xFFFF;
    if (code >= 0 || facility != 3) {
        error->m_cause = CFileException::generic;
        error->m_lOsError = code;
    } else if (low <= 0xFF) {
        error->m_cause = CFileException::WinOsErrorToException(long(low));
        error->m_lOsError = long(low);
    } else if (low <= 0x7FFF) {
        const bool sharing = value == 0x80030100u || value == 0x80030106u;
        error->m_cause = sharing ? CFileException::sharingViolation : CFileException::generic;
        error->m_lOsError = code;
    } else {
        // A toolbox error carried in the low 16 bits.
        error->m_cause = MacErrorToCause(static_cast<int16_t>(low));
        error->m_lOsError = long(low);
    }
}

void _AfxThrowOleFileException(HRESULT code) {
    if (code >= 0)
        return;
    CFileException filled;
    _AfxFillOleFileException(&filled, code);
    AfxThrowFileException(filled.m_cause, filled.m_lOsError);
}

uint32_t _AfxRelease(IUnknown** object) {
    if (!object || !*object)
        return 0;
    IUnknown* held = *object;
    *object = nullptr;
    return held->Release();
}

COleStreamFile::COleStreamFile(IStream* stream) : m_lpStream(stream) {}

COleStreamFile::~COleStreamFile() {
    if (m_lpStream && m_bCloseOnDelete) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
            Abort();
        }
    }
}

BOOL COleStreamFile::CreateStream(IStorage* storage, const unsigned short* name, DWORD mode,
                                  CFileException* error) {
    const std::string oleName = ConvertTextToOLEString(name);
    const HRESULT result = storage->CreateStream(oleName.c_str(), mode, 0, 0, &m_lpStream);
    if (result < 0 && error)
        _AfxFillOleFileException(error, result);
    return result >= 0;
}

BOOL COleStreamFile::OpenStream(IStorage* storage, const unsigned short* name, DWORD mode,
                                CFileException* error) {
    const std::string oleName = ConvertTextToOLEString(name);
    const HRESULT result = storage->OpenStream(oleName.c_str(), nullptr, mode, 0, &m_lpStream);
    if (result < 0 && error)
        _AfxFillOleFileException(error, result);
    return result >= 0;
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    uint32_t read = 0;
    Check(m_lpStream->Read(lpBuf, nCount, &read));
    return read;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    uint32_t written = 0;
    Check(m_lpStream->Write(lpBuf, nCount, &written));
}

long COleStreamFile::Seek(long lOff, UINT nFrom) {
    DWORD origin = nFrom;
    switch (nFrom) {
    case begin:
        origin = 0;
        break;
    case current:
        origin = 1;
        break;
    case end:
        origin = 2;
        break;
    default:
        break;
    }
    uint64_t position = 0;
    Check(m_lpStream->Seek(static_cast<int32_t>(lOff), origin, &position));
    return static_cast<long>(static_cast<uint32_t>(position));
}

unsigned long COleStreamFile::GetPosition() const {
    uint64_t position = 0;
    Check(m_lpStream->Seek(0, 1, &position));
    return static_cast<uint32_t>(position);
}

unsigned long COleStreamFile::GetLength() const {
    tagSTATSTG stat{};
    Check(m_lpStream->Stat(&stat, STATFLAG_NONAME));
    return static_cast<uint32_t>(stat.cbSize);
}

void COleStreamFile::SetLength(unsigned long dwNewLen) {
    Check(m_lpStream->SetSize(static_cast<uint32_t>(dwNewLen)));
}

void COleStreamFile::Flush() {
    Check(m_lpStream->Commit(0));
}

void COleStreamFile::Close() {
    if (!m_lpStream)
        return;
    Flush();
    _AfxRelease(reinterpret_cast<IUnknown**>(&m_lpStream));
}

void COleStreamFile::Abort() {
    if (!m_lpStream)
        return;
    m_lpStream->Revert();
    _AfxRelease(reinterpret_cast<IUnknown**>(&m_lpStream));
}

COleStreamFile* COleStreamFile::Duplicate() const {
    IStream* clone = nullptr;
    Check(m_lpStream->Clone(&clone));
    auto* copy = new COleStreamFile(clone);
    copy->m_bCloseOnDelete = m_bCloseOnDelete;
    return copy;
}

void COleStreamFile::LockRange(unsigned long offset, unsigned long count) {
    Check(
        m_lpStream->LockRegion(static_cast<uint32_t>(offset), static_cast<uint32_t>(count), kLockExclusive));
}

void COleStreamFile::UnlockRange(unsigned long offset, unsigned long count) {
    Check(m_lpStream->UnlockRegion(static_cast<uint32_t>(offset), static_cast<uint32_t>(count),
                                   kLockExclusive));
}
