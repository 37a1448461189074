#pragma once

#include "package/pkg/ZipRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pkg {
class IPkgFSFileCommon;
class PkgPropertyMgr;
} // namespace pkg

// Reading and writing steps shared by the central and local entries of a zip package.
namespace pkg::zip {

bool ReadExact(IPkgFSFileCommon& file, void* buffer, size_t count);

// Reads the fixed part of a local or central header, checks its signature, then reads the
// name and extra field that follow it; throws the package error of the step that fails.
template <class Header>
void ReadHeaderRecord(IPkgFSFileCommon& file, Header& header, int signatureError, std::string& name,
                      std::vector<uint8_t>& extra);

// The date and time an author set on the entry's properties, if any, replace the header's.
void ApplyDateTimeProperties(const PkgPropertyMgr& properties, const std::string& entryName, uint16_t& date,
                             uint16_t& time);

// Calls visit(id, offset, data, size) for every block of an extra field until it answers false.
// A block is taken only when all of it lies inside the field.
template <class Visit> void ForEachExtraBlock(const std::vector<uint8_t>& extra, Visit&& visit) {
    size_t at = 0;
    while (extra.size() - at >= 4) {
        const uint16_t id = Get16(&extra[at]);
        const size_t size = Get16(&extra[at + 2]);
        if (size > extra.size() - at - 4 || !visit(id, at, &extra[at + 4], size)) {
            return;
        }
        at += 4 + size;
    }
}

} // namespace pkg::zip
