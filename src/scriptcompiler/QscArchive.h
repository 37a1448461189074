#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QscMemInputStream.h"
#include "scriptcompiler/QscMemOutputStream.h"

#include <string>

enum QscArchiveMode { kQscArchiveLoad = 0, kQscArchiveStore = 1 };

// A file read whole into memory when opened for loading, or collected in memory and written in
// one piece when closed after storing. Strings carry their length and terminator; doubles are
// stored high half first.
class QscArchive {
public:
    QscArchive() = default;
    QscArchive(const unsigned short* path, QscArchiveMode mode) { Open(path, mode); }
    QscArchive(const QscArchive&) = delete;
    QscArchive& operator=(const QscArchive&) = delete;
    ~QscArchive() { Close(); }

    void Open(const unsigned short* path, QscArchiveMode mode);
    // Writes a storing archive's bytes to its file.
    void Close();
    bool IsOpen() const { return m_open; }
    bool IsStoring() const { return m_mode == kQscArchiveStore; }
    // A read ran past the end of the data: the archive is truncated or corrupt.
    bool HasFailed() const { return m_failed; }
    // Structured data that cannot be used (an unknown kind, a count beyond the data).
    void SetFailed() { m_failed = true; }
    // Bytes that a load can still read.
    size_t GetRemaining() const { return static_cast<size_t>(m_input.GetSize() - m_input.GetPos()); }

    QscArchive& operator<<(const std::string& text);
    QscArchive& operator<<(const char16string& text);
    QscArchive& operator<<(double value);
    // Reading past the end of the data marks the archive as failed.
    QscArchive& operator>>(std::string& text);
    QscArchive& operator>>(char16string& text);
    QscArchive& operator>>(double& value);

    QscMemInputStream& GetInput() { return m_input; }
    QscMemOutputStream& GetOutput() { return m_output; }

private:
    QscArchiveMode m_mode = kQscArchiveLoad;
    char16string m_fileName;
    bool m_open = false;
    bool m_closed = false;
    bool m_failed = false;
    QscMemInputStream m_input;
    QscMemOutputStream m_output;
};
