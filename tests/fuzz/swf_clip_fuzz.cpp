// Feeds arbitrary bytes to the compiled-clip reader: it must answer null or a movie whose tags lie
// inside its buffer and whose dependencies never loop, and never read outside the input.
#include "framework/archive/CMemFile.h"
#include "publish/SwfClipBuilder.h"
#include "publish/components/CSwf.h"
#include "publish/components/CSwfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    CSMemFile file;
    file.Write(bytes.data(), uint32_t(bytes.size()));
    file.Seek(0, CFile::begin);
    CSwfReader reader;
    std::unique_ptr<CSwf> swf = reader.Read(file, 1);
    if (!swf) {
        return 0;
    }
    const uint8_t* begin = swf->GetBuffer();
    const uint8_t* end = begin + swf->GetLength();
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        const CSwfTag* tag = swf->GetTags()[i];
        if (tag->GetTagStart() < begin || tag->GetTagStart() + tag->GetTagLength() > end ||
            tag->GetData() < begin || tag->GetData() + tag->GetLength() > end) {
            std::abort();
        }
    }
    if (SwfClipBuilder::HasDependencyCycle(*swf)) {
        std::abort();
    }
    swf->InitForExport();
    return 0;
}
