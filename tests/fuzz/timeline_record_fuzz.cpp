// Feeds arbitrary bytes to the timeline record reader of a page: it must answer a timeline or an
// archive exception, and never read outside the input, loop or crash.
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CException.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicObj.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    bytes.reserve(1);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CDocumentPage page;
    try {
        CArchive ar(&file, CArchive::load);
        page.SerializeContent(ar);
        CPicObj::FreeLostList(0);
    } catch (CException* e) {
        e->Delete();
        CPicObj::FreeLostList(1);
    }
    return 0;
}
