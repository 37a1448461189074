#include "scriptcompiler/QscFile.h"

#include "scriptcompiler/QscText.h"

#include <climits>
#include <cstdint>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

constexpr short kBOMUTF8 = 7;
constexpr short kBOMUTF16Little = 253;
constexpr short kBOMUTF16Big = 252;

} // namespace

std::string QscNativePath(const unsigned short* path) {
    char16string text(path);
    return QscText::EncodeUTF8(text.data(), text.size());
}

bool QscFile::Open(const unsigned short* path, int mode) {
    Close();
    m_problem = kCannotOpen;
    if (!path || !*path)
        return false;
    std::string native = QscNativePath(path);
    if (mode != 0) {
        m_file = std::fopen(native.c_str(), "w+b");
        struct stat info;
        if (m_file && (fstat(fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode)))
            Close();
        if (m_file)
            m_problem = kNone;
        return m_file != nullptr;
    }
    // Opened without waiting, so that a pipe with no writer cannot hold the compile.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        m_problem = kNotRegularFile;
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > kQscMaxFileSize) {
        close(fd);
        m_problem = kTooLarge;
        return false;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 || !(m_file = fdopen(fd, "rb"))) {
        close(fd);
        return false;
    }
    m_problem = kNone;
    return true;
}

const char* QscDescribeProblem(QscFile::Problem problem) {
    switch (problem) {
    case QscFile::kNone:
        return "no problem";
    case QscFile::kCannotOpen:
        return "cannot be opened";
    case QscFile::kNotRegularFile:
        return "is not a regular file";
    case QscFile::kTooLarge:
        return "is larger than the 32 MB a script may have";
    case QscFile::kReadFailed:
        return "could not be read";
    }
    return "could not be read";
}

int QscFile::GetLength() const {
    struct stat info;
    if (!m_file || fstat(fileno(m_file), &info) != 0)
        return 0;
    // Sizes beyond the int range are not files this compiler reads.
    return info.st_size > INT_MAX ? INT_MAX : static_cast<int>(info.st_size);
}

int QscFile::Read(void* buffer, int count) {
    if (!m_file || count < 0)
        return -1;
    if (count == 0)
        return 0;
    size_t n = std::fread(buffer, 1, static_cast<size_t>(count), m_file);
    if (n < static_cast<size_t>(count) && std::ferror(m_file))
        return -1;
    return static_cast<int>(n);
}

int QscFile::Write(const void* buffer, int count) {
    if (!m_file || count < 0)
        return -1;
    if (count == 0)
        return 0;
    size_t n = std::fwrite(buffer, 1, static_cast<size_t>(count), m_file);
    return n == static_cast<size_t>(count) ? count : -1;
}

bool QscFile::Close() {
    if (!m_file)
        return false;
    bool ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
}

char16string QscFile::ConvertFilePathToUseComposedChars(const unsigned short* path) {
    if (!path || !*path)
        return char16string();
    const char16string source(path);
    if (source.size() > static_cast<size_t>(INT32_MAX))
        return char16string();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return char16string();
    const icu::UnicodeString result =
        nfc->normalize(icu::UnicodeString(reinterpret_cast<const char16_t*>(source.data()),
                                          static_cast<int32_t>(source.size())),
                       status);
    if (U_FAILURE(status))
        return char16string();
    const auto* units = reinterpret_cast<const unsigned short*>(result.getBuffer());
    return char16string(units, units + result.length());
}

int GetEncodingFromBOM(const char* bytes, size_t count, short& code) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        code = kBOMUTF8;
        return 3;
    }
    if (count >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        code = kBOMUTF16Little;
        return 2;
    }
    if (count >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        code = kBOMUTF16Big;
        return 2;
    }
    code = -2;
    return 0;
}

char16string QscConvertFileToWide(int encoding, const char* bytes, size_t count) {
    switch (encoding) {
    case 0:
        return QscText::DecodeCP1252(bytes, count);
    case 1:
        return QscText::DecodeUTF8(bytes, count);
    default: {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes);
        char16string out;
        out.reserve(count / 2);
        for (size_t i = 0; i + 1 < count; i += 2) {
            unsigned high = encoding == 2 ? b[i] : b[i + 1];
            unsigned low = encoding == 2 ? b[i + 1] : b[i];
            out.push_back(static_cast<unsigned short>(high << 8 | low));
        }
        return out;
    }
    }
}

bool QscReadFileBytes(const unsigned short* path, std::string& bytes, QscFile::Problem* problem) {
    bytes.clear();
    QscFile::Problem found = QscFile::kNone;
    QscFile file;
    if (!file.Open(path, 0)) {
        found = file.GetProblem();
    } else {
        // The size is not trusted: a file may grow while it is read.
        char buffer[65536];
        for (;;) {
            int n = file.Read(buffer, sizeof buffer);
            if (n < 0) {
                found = QscFile::kReadFailed;
                break;
            }
            if (n == 0)
                break;
            if (bytes.size() + static_cast<size_t>(n) > kQscMaxFileSize) {
                found = QscFile::kTooLarge;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    if (found != QscFile::kNone)
        bytes.clear();
    if (problem)
        *problem = found;
    return found == QscFile::kNone;
}

char16string QscDecodeText(const std::string& bytes, int encoding) {
    short code = 0;
    int skip = GetEncodingFromBOM(bytes.data(), bytes.size(), code);
    if (code == kBOMUTF8)
        encoding = 1;
    else if (code == kBOMUTF16Little)
        encoding = 3;
    else if (code == kBOMUTF16Big)
        encoding = 2;
    return QscConvertFileToWide(encoding, bytes.data() + skip, bytes.size() - static_cast<size_t>(skip));
}

char16string QscReadFile(const unsigned short* path, int encoding) {
    std::string bytes;
    if (!path || !QscReadFileBytes(path, bytes))
        return char16string();
    return QscDecodeText(bytes, encoding);
}
