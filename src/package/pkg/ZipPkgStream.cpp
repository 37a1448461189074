#include "package/pkg/ZipPkgStream.h"

#include "framework/exceptions/AfxLogContainedException.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZipPkgFile.h"

#include <algorithm>
#include <cstring>

namespace pkg::zip {

namespace {
constexpr size_t kInputBuffer = 4096;
constexpr size_t kDeflateOutput = 4096;
constexpr size_t kGetArea = 4096;
constexpr size_t kPutBack = 4;
} // namespace

ZipPkgStreamData::~ZipPkgStreamData() {
    if (m_inflate) {
        inflateEnd(m_inflate.get());
    }
}

void ZipPkgStreamData::init(std::shared_ptr<IPkgFSFile> file, uint64_t start, uint64_t end, int method,
                            OpenMode mode, Deflater spare) {
    m_file = std::move(file);
    m_start = start;
    m_position = start;
    m_end = end;
    m_method = method;
    m_direct = start == 0;
    const bool out = (mode & std::ios_base::out) != 0;
    if (out && (mode & std::ios_base::in)) {
        ThrowPkg(PkgErrNotImplemented);
    }
    if (m_direct || method != 8) {
        return;
    }
    if (out) {
        if (spare && deflateReset(spare.get()) == Z_OK) {
            m_deflate = std::move(spare);
            return;
        }
        auto fresh = std::make_unique<z_stream>();
        if (deflateInit2(fresh.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            ThrowPkg(PkgErrCompressing);
        }
        m_deflate.reset(fresh.release());
    } else {
        m_input.resize(kInputBuffer);
        m_inflate = std::make_unique<z_stream>();
        if (inflateInit2(m_inflate.get(), -15) != Z_OK) {
            m_inflate.reset();
            ThrowPkg(PkgErrDecompressing);
        }
    }
}

bool ZipPkgStreamData::atStreamEnd() const {
    return !m_inflate || m_lastInflate == Z_STREAM_END;
}

size_t ZipPkgStreamData::read(char* buffer, size_t count) {
    if (!m_inflate) {
        const uint64_t left = m_end > m_position ? m_end - m_position : 0;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
        if (n == 0) {
            return 0;
        }
        if (m_file->isSeekable()) {
            m_file->seek(static_cast<int64_t>(m_position), 0);
        }
        const size_t got = m_file->read(buffer, n);
        m_position += got;
        return got;
    }
    z_stream& z = *m_inflate;
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = static_cast<uInt>(std::min<size_t>(count, 0x40000000));
    const uInt asked = z.avail_out;
    while (z.avail_out > 0 && m_lastInflate != Z_STREAM_END) {
        if (m_lastInflate != Z_OK) {
            ThrowPkg(PkgErrDecompressing);
        }
        if (z.avail_in == 0 && m_position < m_end) {
            if (m_file->isSeekable()) {
                m_file->seek(static_cast<int64_t>(m_position), 0);
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kInputBuffer, m_end - m_position));
            const size_t got = m_file->read(m_input.data(), want);
            if (got == 0) {
                ThrowPkg(PkgErrDecompressing);
            }
            m_position += got;
            z.next_in = m_input.data();
            z.avail_in = static_cast<uInt>(got);
        }
        m_lastInflate = inflate(&z, Z_NO_FLUSH);
    }
    return asked - z.avail_out;
}

size_t ZipPkgStreamData::write(const char* data, size_t count) {
    if (m_file->isSeekable()) {
        m_file->seek(static_cast<int64_t>(m_position), 0);
    }
    if (!m_deflate) {
        m_file->write(data, count);
        m_position += count;
        m_end = std::max(m_end, m_position);
        return count;
    }
    z_stream& z = *m_deflate;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(count);
    while (z.avail_in > 0) {
        if (m_lastDeflate != Z_OK) {
            return count - z.avail_in;
        }
        deflateOnce(Z_NO_FLUSH);
    }
    return count;
}

void ZipPkgStreamData::deflateOnce(int flush) {
    Bytef output[kDeflateOutput];
    z_stream& z = *m_deflate;
    z.next_out = output;
    z.avail_out = sizeof(output);
    m_lastDeflate = deflate(&z, flush);
    const size_t produced = sizeof(output) - z.avail_out;
    if (produced > 0) {
        m_file->write(output, produced);
        m_position += produced;
    }
    m_end = m_position;
}

Deflater ZipPkgStreamData::close() {
    int failed = 0;
    if (m_inflate) {
        if (inflateEnd(m_inflate.get()) != Z_OK) {
            failed = PkgErrClosing;
        }
        m_inflate.reset();
    }
    Deflater finished;
    if (m_deflate) {
        z_stream& z = *m_deflate;
        const bool tookInput = z.total_in > 0;
        try {
            if (m_lastDeflate == Z_OK && tookInput) {
                z.next_in = nullptr;
                z.avail_in = 0;
                if (m_file->isSeekable()) {
                    m_file->seek(static_cast<int64_t>(m_position), 0);
                }
                while (m_lastDeflate == Z_OK) {
                    deflateOnce(Z_FINISH);
                }
            }
        } catch (...) {
            m_deflate.reset();
            m_file.reset();
            throw;
        }
        if (m_lastDeflate == Z_STREAM_END || !tookInput) {
            finished = std::move(m_deflate);
        } else {
            m_deflate.reset();
            failed = PkgErrCompressing;
        }
    }
    m_file.reset();
    if (failed) {
        ThrowPkg(failed);
    }
    return finished;
}

ZipPkgStreamBuf::ZipPkgStreamBuf(ZipPkgFile* file, OpenMode mode, bool raw)
    : m_entry(file), m_mode(mode), m_raw(raw) {
    ZipPackage& owner = file->package();
    MyTempFile& temp = file->tempFile();
    const bool out = (mode & std::ios_base::out) != 0;
    if (out) {
        m_temporary = !owner.isUpdating() || (owner.fileBeingWritten() && owner.fileBeingWritten() != file);
    } else {
        m_temporary = !raw && temp.exists() && !temp.isHidden();
    }
    m_getArea.resize(kGetArea + kPutBack);
    setg(m_getArea.data(), m_getArea.data(), m_getArea.data());
    if (m_temporary) {
        auto copy = temp.getTempFSFilePtr(true);
        if (!copy->isSeekable()) {
            ThrowPkg(PkgErrUnsupported);
        }
        copy->seek(0, 2);
        const uint64_t length = copy->tell();
        m_size = out ? 0 : length;
        m_data.init(copy, 0, out ? 0 : length, 0, mode);
        return;
    }
    const int method = raw ? 0 : file->getCompressionMethod();
    auto zip = owner.zipFile(out);
    if (!zip) {
        ThrowPkg(PkgErrIllegalState);
    }
    const uint64_t start = file->getZipFileStart(out);
    if (out) {
        if (mode & std::ios_base::in) {
            ThrowPkg(PkgErrNotImplemented);
        }
        file->m_newCentral->m_header.crc32 = raw ? file->m_expectedCRC : 0;
        m_data.init(zip, start, start, method, mode, owner.takeDeflater());
        return;
    }
    const ZpCentralDirEntry* central = file->m_central;
    if (!central) {
        ThrowPkg(PkgErrEntryNotFound);
    }
    m_size = raw ? central->m_compressedSize : central->m_uncompressedSize;
    m_checked = !raw;
    m_expectedCRC = central->m_header.crc32;
    m_data.init(zip, start, start + central->m_compressedSize, method, mode);
}

uint64_t ZipPkgStreamBuf::logicalPosition() const {
    return m_transfer - static_cast<uint64_t>(egptr() - gptr());
}

size_t ZipPkgStreamBuf::readChecked(char* buffer, size_t count) {
    if (!m_open || isOutput()) {
        return 0;
    }
    if (m_checked) {
        count = static_cast<size_t>(std::min<uint64_t>(count, m_size - std::min(m_size, m_transfer)));
    }
    const size_t got = count ? m_data.read(buffer, count) : 0;
    if (m_checked) {
        m_crc = static_cast<uint32_t>(
            crc32(m_crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got)));
        if (m_transfer + got == m_size) {
            // The declared size is reached: the data must end here and match its CRC-32.
            char extra;
            if ((!m_data.atStreamEnd() && m_data.read(&extra, 1) != 0) || m_crc != m_expectedCRC) {
                ThrowPkgIO(PkgErrReading);
            }
            m_checked = false;
        } else if (got == 0 && count > 0) {
            ThrowPkgIO(PkgErrReading);
        }
    }
    m_transfer += got;
    return got;
}

ZipPkgStreamBuf::int_type ZipPkgStreamBuf::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const size_t keep = std::min<size_t>(kPutBack, static_cast<size_t>(gptr() - eback()));
    std::memmove(m_getArea.data() + kPutBack - keep, gptr() - keep, keep);
    char* base = m_getArea.data() + kPutBack;
    const size_t got = readChecked(base, kGetArea);
    setg(base - keep, base, base + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize ZipPkgStreamBuf::xsgetn(char* destination, std::streamsize count) {
    std::streamsize delivered = 0;
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(destination, gptr(), static_cast<size_t>(buffered));
        gbump(static_cast<int>(buffered));
        delivered = buffered;
    }
    while (delivered < count) {
        const size_t got = readChecked(destination + delivered, static_cast<size_t>(count - delivered));
        if (got == 0) {
            break;
        }
        delivered += static_cast<std::streamsize>(got);
    }
    if (delivered > buffered) {
        const size_t keep = std::min<size_t>(kPutBack, static_cast<size_t>(delivered));
        std::memcpy(m_getArea.data() + kPutBack - keep,
                    destination + delivered - static_cast<std::streamsize>(keep), keep);
        char* base = m_getArea.data() + kPutBack;
        setg(base - keep, base, base);
    }
    return delivered;
}

void ZipPkgStreamBuf::write(const char* data, size_t count) {
    if (!m_open || !isOutput()) {
        ThrowPkg(PkgErrIllegalState);
    }
    if (!m_temporary && count > 0 && m_transfer == 0) {
        m_entry->writeHeader();
    }
    if (!m_temporary && !m_raw) {
        auto& crc = m_entry->m_newCentral->m_header.crc32;
        crc =
            static_cast<uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(count)));
    }
    const size_t written = m_data.write(data, count);
    m_transfer += written;
    m_size = std::max(m_size, m_transfer);
    if (written < count) {
        ThrowPkg(PkgErrDeflateWrite);
    }
}

ZipPkgStreamBuf::int_type ZipPkgStreamBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return 0;
    }
    const char c = traits_type::to_char_type(ch);
    write(&c, 1);
    return ch;
}

std::streamsize ZipPkgStreamBuf::xsputn(const char* data, std::streamsize count) {
    // zlib takes at most 4 GiB a call.
    std::streamsize done = 0;
    while (done < count) {
        const size_t piece = static_cast<size_t>(std::min<std::streamsize>(count - done, 0x40000000));
        write(data + done, piece);
        done += static_cast<std::streamsize>(piece);
    }
    return count;
}

void ZipPkgStreamBuf::switchToTemporary() {
    if (m_temporary || m_entry->getCompressionMethod() == CompressionStored || m_raw) {
        return;
    }
    if (isOutput()) {
        ThrowPkg(PkgErrUnsupported);
    }
    MyTempFile& temp = m_entry->tempFile();
    if (!temp.exists()) {
        m_entry->createTempFile();
    }
    auto copy = temp.getTempFSFilePtr(true);
    if (!copy || !copy->isSeekable()) {
        ThrowPkg(PkgErrUnsupported);
    }
    m_temporary = true;
    m_checked = false;
    copy->seek(0, 2);
    m_size = copy->tell();
    m_data.close();
    m_data.init(copy, 0, m_size, 0, m_mode);
}

ZipPkgStreamBuf::pos_type ZipPkgStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode) {
    if (direction != std::ios_base::beg && direction != std::ios_base::cur &&
        direction != std::ios_base::end) {
        ThrowPkg(PkgErrBadArgument);
    }
    const uint64_t current = logicalPosition();
    if ((direction == std::ios_base::cur && offset == 0) ||
        (direction == std::ios_base::beg && static_cast<uint64_t>(offset) == current)) {
        return pos_type(static_cast<off_type>(current));
    }
    switchToTemporary();
    const uint64_t base = direction == std::ios_base::beg   ? 0
                          : direction == std::ios_base::cur ? current
                                                            : m_size;
    return seekpos(pos_type(static_cast<off_type>(base + static_cast<uint64_t>(offset))), m_mode);
}

ZipPkgStreamBuf::pos_type ZipPkgStreamBuf::seekpos(pos_type position, std::ios_base::openmode) {
    const auto target = static_cast<uint64_t>(static_cast<off_type>(position));
    if (target == logicalPosition()) {
        return position;
    }
    switchToTemporary();
    m_checked = false;
    m_transfer = target;
    m_data.m_position = m_data.m_start + target;
    setg(m_getArea.data(), m_getArea.data(), m_getArea.data());
    return position;
}

void ZipPkgStreamBuf::close() {
    if (!m_open) {
        return;
    }
    m_open = false;
    if (Deflater spare = m_data.close()) {
        m_entry->package().keepDeflater(std::move(spare));
    }
    if (!isOutput()) {
        return;
    }
    if (m_temporary) {
        m_entry->setExpectedSize(m_data.m_end - m_data.m_start);
        return;
    }
    uint64_t uncompressed = m_size;
    if (m_raw && m_entry->getCompressionMethod() == CompressionDeflated && m_data.m_end > m_data.m_start) {
        uncompressed = m_entry->m_expectedSize;
    }
    m_entry->updateSizes(uncompressed, m_data.m_end - m_data.m_start);
    if (uncompressed == 0) {
        m_entry->writeHeader();
    }
}

ZipPkgStream::ZipPkgStream(ZipPkgFile* file, OpenMode mode, bool raw)
    : IPkgStream(nullptr), m_buffer(file, mode, raw), m_file(file) {
    rdbuf(&m_buffer);
    // Package failures reach the caller as exceptions, not as a silent bad bit.
    exceptions(std::ios_base::badbit);
}

ZipPkgStream::~ZipPkgStream() {
    try {
        close();
    } catch (...) {
        AfxLogContainedException("closing a package entry stream");
    }
}

void ZipPkgStream::close() {
    if (!m_file) {
        return;
    }
    ZipPkgFile* file = m_file;
    m_file = nullptr;
    try {
        m_buffer.close();
    } catch (...) {
        try {
            file->streamClosed(this);
        } catch (...) {
        }
        detach();
        throw;
    }
    file->streamClosed(this);
    detach();
}

void ZipPkgStream::detach() {
    exceptions(std::ios_base::goodbit);
    rdbuf(nullptr);
}

IPkgFile* ZipPkgStream::getFile() const {
    return m_file;
}

} // namespace pkg::zip
