#include "package/pkg/ZpCentralDir.h"

#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/PkgPropertyMgr.h"
#include "package/pkg/ZipEntryIO.h"
#include "package/pkg/ZpCentralDirEntry.h"

#include <algorithm>
#include <cstring>

namespace pkg::zip {

namespace {
constexpr uint64_t kMaxEntries = 0x1FFFFFFF;
constexpr size_t kWindow = 4096;
// An end record lies at most its own size plus the longest comment from the end.
constexpr uint64_t kFarthestEndRecord = 65535 + EndCentralDirectory::kSize;

} // namespace

ZpCentralDir::ZpCentralDir(bool forWriting) {
    if (forWriting) {
        m_entries.reserve(10);
    }
}

void ZpCentralDir::readECD(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    if (!file.isSeekable()) {
        ThrowPkgIO(PkgErrECDRead);
    }
    file.seek(0, 2);
    const uint64_t length = file.tell();
    if (length < EndCentralDirectory::kSize) {
        ThrowPkgIO(PkgErrECDRead);
    }
    uint64_t pos = length - EndCentralDirectory::kSize;
    uint8_t record[EndCentralDirectory::kSize];
    file.seek(static_cast<int64_t>(pos), 0);
    if (!ReadExact(file, record, sizeof(record))) {
        ThrowPkgIO(PkgErrECDRead);
    }
    m_endRecord.load(record);
    if (m_endRecord.signature != kEndRecordSignature) {
        // Windows overlap by 3 bytes, so the farthest start needs 3 more bytes of room.
        const uint64_t floor = length > kFarthestEndRecord + 3 ? length - kFarthestEndRecord - 3 : 0;
        std::vector<uint8_t> window(kWindow);
        // A signature inside the comment is passed over when a later-found record's comment
        // length reaches exactly to the end of the file.
        uint64_t nearest = 0;
        bool found = false;
        while (true) {
            const uint64_t available = pos - floor;
            if (available <= 3) {
                break;
            }
            const size_t w = available >= kWindow ? kWindow : static_cast<size_t>(available);
            pos -= w - 3;
            file.seek(static_cast<int64_t>(pos), 0);
            if (!ReadExact(file, window.data(), w)) {
                ThrowPkgIO(PkgErrECDRead);
            }
            bool exact = false;
            for (size_t at = w - 4 + 1; at-- > 0;) {
                if (Get32(&window[at]) != kEndRecordSignature) {
                    continue;
                }
                const uint64_t candidate = pos + at;
                if (!found) {
                    nearest = candidate;
                    found = true;
                }
                if (at + 22 <= w &&
                    candidate + EndCentralDirectory::kSize + Get16(&window[at + 20]) == length) {
                    nearest = candidate;
                    exact = true;
                    break;
                }
            }
            if (exact) {
                break;
            }
        }
        if (!found) {
            ThrowPkg(PkgErrECDNotFound);
        }
        pos = nearest;
        file.seek(static_cast<int64_t>(pos), 0);
        if (!ReadExact(file, record, sizeof(record))) {
            ThrowPkgIO(PkgErrECDRead);
        }
        m_endRecord.load(record);
        if (m_endRecord.commentLength != 0) {
            m_comment.assign(m_endRecord.commentLength, '\0');
            if (!ReadExact(file, m_comment.data(), m_comment.size())) {
                ThrowPkgIO(PkgErrCommentRead);
            }
            properties.setZipProperty("/", UCFPropZipComment, m_comment, true);
        }
    }
    m_endRecordPosition = pos;
    m_directoryLimit = pos;
    m_totalEntries = m_endRecord.totalEntries;
    m_size = m_endRecord.directorySize;
    m_offset = m_endRecord.directoryOffset;
}

void ZpCentralDir::readZip64Data(IPkgFSFileCommon& file) {
    if (m_endRecord.totalEntries != kZip64Limit16 && m_endRecord.directorySize != kZip64Limit32 &&
        m_endRecord.directoryOffset != kZip64Limit32) {
        return;
    }
    if (!file.isSeekable() || m_endRecordPosition < Zip64EndCentralDirectoryLocator::kSize) {
        ThrowPkgIO(PkgErrZip64LocatorRead);
    }
    const uint64_t locatorPosition = m_endRecordPosition - Zip64EndCentralDirectoryLocator::kSize;
    uint8_t locator[Zip64EndCentralDirectoryLocator::kSize];
    file.seek(static_cast<int64_t>(locatorPosition), 0);
    if (!ReadExact(file, locator, sizeof(locator))) {
        ThrowPkgIO(PkgErrZip64LocatorRead);
    }
    m_locator.load(locator);
    if (m_locator.signature != kZip64LocatorSignature) {
        ThrowPkgIO(PkgErrZip64LocatorSignature);
    }
    // The Zip64 end record must lie wholly before its locator.
    if (locatorPosition < Zip64EndCentralDirectory::kSize ||
        m_locator.endRecordOffset > locatorPosition - Zip64EndCentralDirectory::kSize) {
        ThrowPkgIO(PkgErrZip64ECDRead);
    }
    uint8_t record[Zip64EndCentralDirectory::kSize];
    file.seek(static_cast<int64_t>(m_locator.endRecordOffset), 0);
    if (!ReadExact(file, record, sizeof(record))) {
        ThrowPkgIO(PkgErrZip64ECDRead);
    }
    m_zip64EndRecord.load(record);
    if (m_zip64EndRecord.signature != kZip64EndRecordSignature) {
        ThrowPkgIO(PkgErrZip64ECDSignature);
    }
    m_directoryLimit = m_locator.endRecordOffset;
    m_totalEntries = m_zip64EndRecord.totalEntries;
    m_size = m_zip64EndRecord.directorySize;
    m_offset = m_zip64EndRecord.directoryOffset;
}

void ZpCentralDir::readCDEntries(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    if (m_totalEntries > kMaxEntries) {
        ThrowPkgIO(PkgErrTooManyEntries);
    }
    // Every header takes at least 46 bytes of the room before the end records.
    if (file.isSeekable() && (m_offset > m_directoryLimit ||
                              m_totalEntries * CentralDirHeader::kSize > m_directoryLimit - m_offset)) {
        ThrowPkgIO(PkgErrTooManyEntries);
    }
    m_entries.reserve(static_cast<size_t>(m_totalEntries));
    m_byName.reserve(static_cast<size_t>(m_totalEntries));
    if (file.isSeekable()) {
        file.seek(static_cast<int64_t>(m_offset), 0);
    }
    const auto& hex = BasePkgHexStrings::getInstance();
    for (uint64_t i = 0; i < m_totalEntries; ++i) {
        auto entry = std::make_shared<ZpCentralDirEntry>();
        entry->readCDH(file, properties);
        if (!entry->lookupName().empty()) {
            properties.setZipDateTime(entry->lookupName(), hex.iToHexString(entry->m_header.date),
                                      hex.iToHexString(entry->m_header.time));
        }
        m_byName.emplace(entry->lookupName(), entry.get());
        m_entries.push_back(std::move(entry));
    }
}

void ZpCentralDir::writeCDEntries(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    uint64_t written = 0;
    for (const auto& entry : m_entries) {
        written += entry->writeCDH(file, properties);
    }
    m_size = written;
}

void ZpCentralDir::writeECD(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    if (m_totalEntries >= kZip64Limit16 || NeedsZip64(m_size) || NeedsZip64(m_offset)) {
        m_zip64EndRecord.updateFromECD(m_endRecord);
        m_zip64EndRecord.entriesOnDisk = m_totalEntries;
        m_zip64EndRecord.totalEntries = m_totalEntries;
        m_zip64EndRecord.directorySize = m_size;
        m_zip64EndRecord.directoryOffset = m_offset;
        m_locator = Zip64EndCentralDirectoryLocator();
        m_locator.endRecordOffset = file.tell();
        uint8_t bytes[Zip64EndCentralDirectory::kSize + Zip64EndCentralDirectoryLocator::kSize];
        m_zip64EndRecord.store(bytes);
        m_locator.store(bytes + Zip64EndCentralDirectory::kSize);
        file.write(bytes, sizeof(bytes));
    }
    const auto count =
        static_cast<uint16_t>(m_totalEntries >= kZip64Limit16 ? kZip64Limit16 : m_totalEntries);
    m_endRecord.entriesOnDisk = count;
    m_endRecord.totalEntries = count;
    m_endRecord.directorySize = static_cast<uint32_t>(NeedsZip64(m_size) ? kZip64Limit32 : m_size);
    m_endRecord.directoryOffset = static_cast<uint32_t>(NeedsZip64(m_offset) ? kZip64Limit32 : m_offset);
    const std::string comment = properties.getZipProperty("/", UCFPropZipComment);
    if (comment.size() > 0xFFFF) {
        ThrowPkg(PkgErrBadArgument);
    }
    m_endRecord.commentLength = static_cast<uint16_t>(comment.size());
    std::vector<uint8_t> record(EndCentralDirectory::kSize);
    m_endRecord.store(record.data());
    record.insert(record.end(), comment.begin(), comment.end());
    file.write(record.data(), record.size());
    m_comment = comment;
}

void ZpCentralDir::addCDirEntry(std::shared_ptr<ZpCentralDirEntry> entry) {
    m_byName.emplace(entry->lookupName(), entry.get());
    m_entries.push_back(std::move(entry));
    ++m_totalEntries;
}

void ZpCentralDir::deleteCDirEntry(const std::string& name) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&name](const auto& entry) { return entry->lookupName() == name; });
    if (it == m_entries.end()) {
        return;
    }
    m_byName.erase(name);
    const auto next = m_entries.erase(it);
    --m_totalEntries;
    const auto later = std::find_if(next, m_entries.end(),
                                    [&name](const auto& entry) { return entry->lookupName() == name; });
    if (later != m_entries.end()) {
        m_byName.emplace(name, later->get());
    }
}

ZpCentralDirEntry* ZpCentralDir::getCDirEntry(const std::string& name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

} // namespace pkg::zip
