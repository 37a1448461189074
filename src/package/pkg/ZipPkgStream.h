#pragma once

#include "package/pkg/IPackage.h"

#include <cstdint>
#include <memory>
#include <streambuf>
#include <vector>
#include <zlib.h>

namespace pkg::zip {

class ZipPkgFile;

struct DeflateEnd {
    void operator()(z_stream* stream) const {
        deflateEnd(stream);
        delete stream;
    }
};
// A deflate state; setting one up costs more than compressing a small entry, so a package keeps
// a finished one and resets it for the next entry, which compresses exactly as a fresh one.
using Deflater = std::unique_ptr<z_stream, DeflateEnd>;

// Moves bytes between memory and a package file, inflating or deflating raw deflate data.
class ZipPkgStreamData {
public:
    ZipPkgStreamData() = default;
    ~ZipPkgStreamData();
    ZipPkgStreamData(const ZipPkgStreamData&) = delete;
    ZipPkgStreamData& operator=(const ZipPkgStreamData&) = delete;

    // A spare deflater, when given, is reset and used for writing deflated data.
    void init(std::shared_ptr<IPkgFSFile> file, uint64_t start, uint64_t end, int method, OpenMode mode,
              Deflater spare = nullptr);
    size_t read(char* buffer, size_t count);
    size_t write(const char* data, size_t count);
    // Answers the deflater when it finished cleanly and can serve another entry.
    Deflater close();
    // True once the deflate data has ended (always true for stored data).
    bool atStreamEnd() const;

    std::shared_ptr<IPkgFSFile> m_file;
    int m_method = 0;
    bool m_direct = false;
    uint64_t m_start = 0;
    uint64_t m_position = 0;
    uint64_t m_end = 0;

private:
    void deflateOnce(int flush);

    std::vector<Bytef> m_input;
    std::unique_ptr<z_stream> m_inflate;
    Deflater m_deflate;
    int m_lastInflate = Z_OK;
    int m_lastDeflate = Z_OK;
};

class ZipPkgStreamBuf : public std::streambuf {
public:
    ZipPkgStreamBuf(ZipPkgFile* file, OpenMode mode, bool raw);

    // Finishes the data and records the sizes; the buffer is closed even when this throws.
    void close();
    bool isOpen() const { return m_open; }
    bool isOutput() const { return (m_mode & std::ios_base::out) != 0; }
    bool isTemporary() const { return m_temporary; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* destination, std::streamsize count) override;
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    size_t readChecked(char* buffer, size_t count);
    void write(const char* data, size_t count);
    void switchToTemporary();
    uint64_t logicalPosition() const;

    ZipPkgStreamData m_data;
    ZipPkgFile* m_entry;
    OpenMode m_mode;
    bool m_raw;
    bool m_open = true;
    bool m_temporary = false;
    // Reads from the archive are held to the declared size and CRC-32 until a seek.
    bool m_checked = false;
    uint32_t m_crc = 0;
    uint32_t m_expectedCRC = 0;
    std::vector<char> m_getArea;
    uint64_t m_transfer = 0;
    uint64_t m_size = 0;
};

class ZipPkgStream : public IPkgStream {
public:
    ZipPkgStream(ZipPkgFile* file, OpenMode mode, bool raw);
    ~ZipPkgStream() override;

    void close() override;
    IPkgFile* getFile() const override;
    bool isOutput() const { return m_buffer.isOutput(); }
    bool isTemporary() const { return m_buffer.isTemporary(); }

private:
    void detach();

    ZipPkgStreamBuf m_buffer;
    ZipPkgFile* m_file;
};

} // namespace pkg::zip
