#include "framework/exceptions/AfxLogContainedException.h"

#include "framework/exceptions/CException.h"
#include "imported/coretypes/char16.h"
#include "platform/powerplant/LException.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

void AfxLogContainedException(const char* where) {
    try {
        throw;
    } catch (CException* e) {
        unsigned short message[512] = {};
        e->GetErrorMessage(message, 512, nullptr);
        std::string text(sizeof message * 3 / 2, '\0');
        text.resize(std::min(text.size(), char16_wcstombs(text.data(), message, text.size())));
        std::fprintf(stderr, "orvex: %s stopped on a framework exception: %s\n", where, text.c_str());
        e->Delete();
    } catch (const LException& e) {
        std::fprintf(stderr, "orvex: %s stopped on error %d\n", where, int(e.GetErrorCode()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvex: %s stopped: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "orvex: %s stopped on an unexpected exception\n", where);
    }
}
