#include "framework/archive/LPreferencesFileImpl.h"

#include "framework/application/CWinApp.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/text/UTF8Text.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr uint32_t kPreferencesFileType = 0x50524546; // 'PREF'
constexpr size_t kMaxFileNameBytes = 63;

std::string ProfileFileName(const unsigned short* profile) {
    return ToUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(profile), char16_wcslen(profile)));
}

} // namespace

std::string LPreferencesFileImpl::PreferencesFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/orvex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/orvex";
    return std::string();
}

bool LPreferencesFileImpl::OpenOrCreateResourceFork(uint32_t creator, uint32_t fileType) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(m_path, ec);
    m_refNum = OpenResourceFile(m_path, true);
    if (m_refNum < 0)
        return false;
    if (!existed) {
        FSRef ref{};
        if (FSPathMakeRef(m_path.c_str(), &ref, nullptr) == 0)
            FSChangeCreatorType(&ref, creator, fileType);
    }
    return true;
}

void LPreferencesFileImpl::CloseResourceFork() {
    if (m_refNum >= 0) {
        CloseResFile(m_refNum);
        m_refNum = -1;
    }
}

LPreferencesFileImpl* OpenPreferences() {
    CWinApp* app = CWinApp::gApp;
    const std::string folder = LPreferencesFileImpl::PreferencesFolder();
    if (app == nullptr || app->m_pszProfileName == nullptr || folder.empty())
        return nullptr;
    // The file name holds at most 63 bytes; a longer profile name is cut at a character boundary.
    std::string name = ProfileFileName(app->m_pszProfileName);
    if (name.size() > kMaxFileNameBytes) {
        size_t cut = kMaxFileNameBytes;
        while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    auto* file = new LPreferencesFileImpl(folder + "/" + name);
    if (!file->OpenOrCreateResourceFork(app->GetCreator(), kPreferencesFileType)) {
        delete file;
        return nullptr;
    }
    return file;
}

void ClosePreferences(LPreferencesFileImpl* file) {
    if (file == nullptr)
        return;
    file->CloseResourceFork();
    delete file;
}
