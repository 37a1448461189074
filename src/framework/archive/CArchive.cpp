#include "framework/archive/CArchive.h"

#include "framework/archive/CFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CMemoryException.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

// Stored values are little-endian; the host's own order is copied as it stands.
static_assert(std::endian::native == std::endian::little);

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_nObjectSchema(UINT(-1)), m_strFileName(pFile->GetFilePath()), m_pDocument(nullptr), m_nMode(nMode),
      m_bUserBuf(TRUE), m_bDirectBuffer(FALSE), m_nBufSize(nBufSize), m_pFile(pFile), m_lpBufCur(nullptr),
      m_lpBufMax(nullptr), m_lpBufStart(nullptr) {
    if (m_nBufSize < 128) {
        m_nBufSize = 128;
        lpBuf = nullptr;
    }
    if (lpBuf == nullptr) {
        if ((m_pFile->GetBufferPtr(CFile::bufferCheck) & CFile::bufferDirect) != 0) {
            // The file lends its memory; the first fill or flush asks for it.
            m_bDirectBuffer = TRUE;
            return;
        }
        m_lpBufStart = new (std::nothrow) uint8_t[size_t(m_nBufSize)];
        if (m_lpBufStart == nullptr) {
            AfxThrowMemoryException();
        }
        m_bUserBuf = FALSE;
    } else {
        m_lpBufStart = static_cast<uint8_t*>(lpBuf);
    }
    m_lpBufMax = m_lpBufStart + m_nBufSize;
    m_lpBufCur = IsLoading() ? m_lpBufMax : m_lpBufStart;
}

CArchive::~CArchive() {
    if (m_pFile != nullptr && (m_nMode & bNoFlushOnDelete) == 0) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    FreeOwnBuffer();
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    FreeOwnBuffer();
}

void CArchive::FreeOwnBuffer() {
    if (!m_bUserBuf) {
        delete[] m_lpBufStart;
        m_bUserBuf = TRUE;
    }
    m_lpBufStart = m_lpBufCur = m_lpBufMax = nullptr;
}

void CArchive::Flush() {
    if (m_pFile == nullptr) {
        return;
    }
    if (IsLoading()) {
        // Give the bytes read ahead back to the file.
        if (m_lpBufMax != m_lpBufCur) {
            m_pFile->Seek(-long(m_lpBufMax - m_lpBufCur), CFile::current);
        }
        m_lpBufCur = m_lpBufMax;
        return;
    }
    if (!m_bDirectBuffer) {
        if (m_lpBufCur != m_lpBufStart) {
            m_pFile->Write(m_lpBufStart, UINT(m_lpBufCur - m_lpBufStart));
        }
    } else {
        if (m_lpBufCur != m_lpBufStart) {
            m_pFile->GetBufferPtr(CFile::bufferCommit, UINT(m_lpBufCur - m_lpBufStart));
        }
        void* start = nullptr;
        void* max = nullptr;
        m_pFile->GetBufferPtr(CFile::bufferWrite, UINT(m_nBufSize), &start, &max);
        m_lpBufStart = static_cast<uint8_t*>(start);
        m_lpBufMax = static_cast<uint8_t*>(max);
    }
    m_lpBufCur = m_lpBufStart;
}

void CArchive::FillBuffer(UINT nBytesNeeded) {
    RequireLoading();
    const size_t left = size_t(m_lpBufMax - m_lpBufCur);
    const size_t total = left + nBytesNeeded;
    if (!m_bDirectBuffer) {
        if (total > size_t(m_nBufSize)) {
            AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
        }
        std::memmove(m_lpBufStart, m_lpBufCur, left);
        size_t held = left;
        while (held < total) {
            const UINT n = m_pFile->Read(m_lpBufStart + held, UINT(size_t(m_nBufSize) - held));
            if (n == 0) {
                break;
            }
            held += n;
        }
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + held;
    } else {
        if (left != 0) {
            m_pFile->Seek(-long(left), CFile::current);
        }
        void* start = nullptr;
        void* max = nullptr;
        m_pFile->GetBufferPtr(CFile::bufferRead, UINT(m_nBufSize), &start, &max);
        m_lpBufStart = m_lpBufCur = static_cast<uint8_t*>(start);
        m_lpBufMax = static_cast<uint8_t*>(max);
    }
    if (size_t(m_lpBufMax - m_lpBufCur) < total) {
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}

void CArchive::CheckAvailable(uint64_t nBytes) const {
    RequireLoading();
    // Up to a buffer's worth costs no more memory than the buffer: the read that follows finds
    // out whether the bytes are there, without asking the file for its length.
    const uint64_t buffered = uint64_t(m_lpBufMax - m_lpBufCur);
    if (nBytes <= buffered + uint64_t(m_nBufSize)) {
        return;
    }
    const uint64_t length = m_pFile->GetLength();
    const uint64_t position = m_pFile->GetPosition();
    const uint64_t rest = length > position ? length - position : 0;
    if (nBytes - buffered > rest) {
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}

void CArchive::RequireStoring() const {
    if (m_pFile == nullptr) {
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    }
    if (IsLoading()) {
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    }
}

void CArchive::RequireLoading() const {
    if (m_pFile == nullptr) {
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    }
    if (IsStoring()) {
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    }
}

template <size_t N> void CArchive::PutBytes(const void* bytes) {
    RequireStoring();
    if (size_t(m_lpBufMax - m_lpBufCur) < N) {
        Flush();
        if (size_t(m_lpBufMax - m_lpBufCur) < N) {
            AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
        }
    }
    std::memcpy(m_lpBufCur, bytes, N);
    m_lpBufCur += N;
}

template <size_t N> void CArchive::GetBytes(void* bytes) {
    RequireLoading();
    const size_t left = size_t(m_lpBufMax - m_lpBufCur);
    if (left < N) {
        FillBuffer(UINT(N - left));
    }
    std::memcpy(bytes, m_lpBufCur, N);
    m_lpBufCur += N;
}

// Copies up to nMax buffered bytes out; the number copied.
UINT CArchive::TakeBuffered(uint8_t* out, UINT nMax) {
    const UINT n = UINT(std::min<size_t>(nMax, size_t(m_lpBufMax - m_lpBufCur)));
    if (n != 0) {
        std::memcpy(out, m_lpBufCur, n);
        m_lpBufCur += n;
    }
    return n;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (nMax == 0) {
        return 0;
    }
    RequireLoading();
    auto* out = static_cast<uint8_t*>(lpBuf);
    UINT wanted = nMax;

    UINT n = TakeBuffered(out, wanted);
    out += n;
    wanted -= n;
    if (wanted == 0) {
        return nMax;
    }

    // Whole buffers go straight from the file to the caller.
    const UINT direct = wanted - wanted % UINT(m_nBufSize);
    UINT readDirect = 0;
    while (readDirect < direct) {
        const UINT got = m_pFile->Read(out, direct - readDirect);
        if (got == 0) {
            break;
        }
        out += got;
        readDirect += got;
    }
    wanted -= readDirect;
    if (readDirect == direct && wanted != 0) {
        if (!m_bDirectBuffer) {
            UINT held = 0;
            while (held < wanted) {
                const UINT got = m_pFile->Read(m_lpBufStart + held, UINT(m_nBufSize) - held);
                if (got == 0) {
                    break;
                }
                held += got;
            }
            m_lpBufCur = m_lpBufStart;
            m_lpBufMax = m_lpBufStart + held;
        } else {
            void* start = nullptr;
            void* max = nullptr;
            m_pFile->GetBufferPtr(CFile::bufferRead, UINT(m_nBufSize), &start, &max);
            m_lpBufStart = m_lpBufCur = static_cast<uint8_t*>(start);
            m_lpBufMax = static_cast<uint8_t*>(max);
        }
        wanted -= TakeBuffered(out, wanted);
    }
    return nMax - wanted;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (nMax == 0) {
        return;
    }
    RequireStoring();
    const auto* in = static_cast<const uint8_t*>(lpBuf);
    const UINT n = UINT(std::min<size_t>(nMax, size_t(m_lpBufMax - m_lpBufCur)));
    if (n != 0) {
        std::memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
    }
    in += n;
    nMax -= n;
    if (nMax == 0) {
        return;
    }
    Flush();
    // Whole buffers go straight to the file.
    const UINT direct = nMax - nMax % UINT(m_nBufSize);
    if (direct != 0) {
        m_pFile->Write(in, direct);
        in += direct;
        nMax -= direct;
        if (m_bDirectBuffer) {
            void* start = nullptr;
            void* max = nullptr;
            m_pFile->GetBufferPtr(CFile::bufferWrite, UINT(m_nBufSize), &start, &max);
            m_lpBufStart = m_lpBufCur = static_cast<uint8_t*>(start);
            m_lpBufMax = static_cast<uint8_t*>(max);
        }
    }
    if (size_t(m_lpBufMax - m_lpBufCur) < nMax) {
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    }
    std::memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
}

void CArchive::WriteCount(DWORD dwCount) {
    if (dwCount < 0xFFFF) {
        *this << WORD(dwCount);
    } else {
        *this << WORD(0xFFFF) << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF) {
        return w;
    }
    DWORD dw = 0;
    *this >> dw;
    return dw;
}

CArchive& CArchive::operator<<(unsigned char b) {
    PutBytes<1>(&b);
    return *this;
}

CArchive& CArchive::operator<<(signed char b) {
    return *this << static_cast<unsigned char>(b);
}

CArchive& CArchive::operator<<(char ch) {
    return *this << static_cast<unsigned char>(ch);
}

CArchive& CArchive::operator<<(unsigned short w) {
    PutBytes<2>(&w);
    return *this;
}

CArchive& CArchive::operator<<(short w) {
    return *this << static_cast<unsigned short>(w);
}

CArchive& CArchive::operator<<(unsigned int u) {
    PutBytes<4>(&u);
    return *this;
}

CArchive& CArchive::operator<<(int i) {
    return *this << static_cast<unsigned int>(i);
}

CArchive& CArchive::operator<<(unsigned long dw) {
    return *this << static_cast<unsigned int>(dw);
}

CArchive& CArchive::operator<<(long l) {
    return *this << static_cast<unsigned int>(l);
}

CArchive& CArchive::operator<<(float f) {
    return *this << std::bit_cast<unsigned int>(f);
}

CArchive& CArchive::operator<<(double d) {
    const auto bits = std::bit_cast<unsigned long long>(d);
    PutBytes<8>(&bits);
    return *this;
}

CArchive& CArchive::operator>>(unsigned char& b) {
    GetBytes<1>(&b);
    return *this;
}

CArchive& CArchive::operator>>(signed char& b) {
    unsigned char u = 0;
    *this >> u;
    b = static_cast<signed char>(u);
    return *this;
}

CArchive& CArchive::operator>>(char& ch) {
    unsigned char u = 0;
    *this >> u;
    ch = static_cast<char>(u);
    return *this;
}

CArchive& CArchive::operator>>(unsigned short& w) {
    GetBytes<2>(&w);
    return *this;
}

CArchive& CArchive::operator>>(short& w) {
    unsigned short u = 0;
    *this >> u;
    w = static_cast<short>(u);
    return *this;
}

CArchive& CArchive::operator>>(unsigned int& u) {
    GetBytes<4>(&u);
    return *this;
}

CArchive& CArchive::operator>>(int& i) {
    unsigned int u = 0;
    *this >> u;
    i = static_cast<int>(u);
    return *this;
}

CArchive& CArchive::operator>>(unsigned long& dw) {
    unsigned int u = 0;
    *this >> u;
    dw = u;
    return *this;
}

CArchive& CArchive::operator>>(long& l) {
    unsigned int u = 0;
    *this >> u;
    l = static_cast<int>(u);
    return *this;
}

CArchive& CArchive::operator>>(float& f) {
    unsigned int u = 0;
    *this >> u;
    f = std::bit_cast<float>(u);
    return *this;
}

CArchive& CArchive::operator>>(double& d) {
    unsigned long long bits = 0;
    GetBytes<8>(&bits);
    d = std::bit_cast<double>(bits);
    return *this;
}
