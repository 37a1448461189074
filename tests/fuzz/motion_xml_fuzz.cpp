// Feeds arbitrary bytes, widened unit by unit, to the motion core as its XML description. A text
// the core accepts must write a description that reads back into the same description.
#include "motion/TestAnimationCore.h"

#include "motion/animation-core/MotionXMLUtilities.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The XML library stays initialised for the run, as it does for the application, so that each
    // reader and writer does not set it up and tear it down again.
    static const bool initialised = (xercesc::XMLPlatformUtils::Initialize(), true);
    (void)initialised;
    const std::u16string text(data, data + size);
    AnimationCore::Utilities::StringIsValidMotionXML(text);
    MotionTest::TestAnimationCore core;
    if (!core.SetXmlDescription(text, true))
        return 0;
    std::u16string written, rewritten;
    if (!core.GetXmlDescription(written))
        std::abort();
    MotionTest::TestAnimationCore copy;
    if (!copy.SetXmlDescription(written, true) || !copy.GetXmlDescription(rewritten) || rewritten != written)
        std::abort();
    return 0;
}
