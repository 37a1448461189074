#include "utility/xml/XercesInit.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> s_useCount{0};
std::once_flag s_once;
bool s_ready = false;

} // namespace

bool XercesInit::Initialize() {
    s_useCount.fetch_add(1, std::memory_order_relaxed);
    std::call_once(s_once, [] {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            s_ready = true;
        } catch (const xercesc::XMLException&) {
            s_ready = false;
        }
    });
    return s_ready;
}
