#include "app/application/CZadozuApp.h"
#include "imported/coretypes/char16.h"

#include "app/playerhost/CTraceHost.h"
#include "framework/application/RegisterClassesForOrvex.h"
#include "model/objects/COXBHelper.h"
#include "model/objects/CUndoTransaction.h"
#include "package/egret/EgretPackageServices.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLPrefs.h"
#include "utility/xml/XercesInit.h"

#include <xercesc/util/Base64.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CString OrEmpty(const unsigned short* text) {
    return text != nullptr ? CString(text) : CString();
}

CZadozuApp* TheApp() {
    return dynamic_cast<CZadozuApp*>(CWinApp::gApp);
}

} // namespace

CZadozuApp::CZadozuApp() : m_pPrefs(std::make_unique<XMLPrefs>()) {
    ZadozuAppServices::Set(this);
    kpacore::config::Localizer::Set(&m_localizer);
    RegisterEgretPackageServices();
    CUndoTransaction::maxUndoDepth = GetSettingsInt(u"Undo Items", 100);
    COXBHelper::ReloadLevel();
}

CZadozuApp::~CZadozuApp() {
    if (&kpacore::config::Localizer::Get() == &m_localizer)
        kpacore::config::Localizer::Set(nullptr);
    if (ZadozuAppServices::Get() == this)
        ZadozuAppServices::Set(nullptr);
}

BOOL CZadozuApp::InitInstance() {
    if (!CWinApp::InitInstance())
        return FALSE;
    if (GetProfileInt(char16_units(u"Settings"), char16_units(u"LogPerformanceTimingData"), 0) != 0) {
        CLogFile::StartTimer();
        m_logFile.InitializeLogFile();
    }
    m_logFile.WriteTextMarker(char16_units(u"Start of InitInstance()"));
    RegisterClassesForOrvex();
    m_logFile.WriteTextMarker(char16_units(u"End of InitInstance()"));
    return TRUE;
}

int CZadozuApp::ExitInstance() {
    m_logFile.WriteTextMarker(char16_units(u"ExitInstance()"));
    m_logFile.UninitializeLogFile();
    return CWinApp::ExitInstance();
}

void CZadozuApp::OnAppExit() {
    CWinApp::OnAppExit();
    if (m_pMainWnd == nullptr)
        AfxPostQuitMessage(0);
}

CString CZadozuApp::GetProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                         const unsigned short* defaultValue) {
    CString value;
    if (m_pPrefs->GetString(OrEmpty(section), OrEmpty(entry), value))
        return value;
    return OrEmpty(defaultValue);
}

BOOL CZadozuApp::WriteProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                        const unsigned short* value) {
    m_pPrefs->SetString(OrEmpty(section), OrEmpty(entry), OrEmpty(value));
    return TRUE;
}

int CZadozuApp::GetProfileIntImpl(const unsigned short* section, const unsigned short* entry,
                                  int defaultValue) {
    int value = 0;
    return m_pPrefs->GetInteger(OrEmpty(section), OrEmpty(entry), value) ? value : defaultValue;
}

BOOL CZadozuApp::WriteProfileIntImpl(const unsigned short* section, const unsigned short* entry, int value) {
    m_pPrefs->SetInteger(OrEmpty(section), OrEmpty(entry), value);
    // The history depth follows its setting at once.
    if (OrEmpty(section) == u"Settings" && OrEmpty(entry) == u"Undo Items")
        CUndoTransaction::maxUndoDepth = GetSettingsInt(u"Undo Items", 100);
    return TRUE;
}

BOOL CZadozuApp::GetProfileBinaryImpl(const unsigned short* section, const unsigned short* entry, BYTE** data,
                                      UINT* bytes) {
    *data = nullptr;
    *bytes = 0;
    const CString text = GetProfileString(section, entry, nullptr);
    if (text.IsEmpty() || !XercesInit::Initialize())
        return FALSE;
    char* utf8 = nullptr;
    CStringToUTF8(utf8, text);
    XMLSize_t length = 0;
    xercesc::MemoryManager* memory = xercesc::XMLPlatformUtils::fgMemoryManager;
    XMLByte* decoded = xercesc::Base64::decode(reinterpret_cast<const XMLByte*>(utf8), &length, memory,
                                               xercesc::Base64::Conf_RFC2045);
    delete[] utf8;
    if (decoded == nullptr)
        return FALSE;
    if (length != 0) {
        *data = new BYTE[length];
        std::memcpy(*data, decoded, length);
        *bytes = UINT(length);
    }
    memory->deallocate(decoded);
    return *data != nullptr;
}

BOOL CZadozuApp::WriteProfileBinaryImpl(const unsigned short* section, const unsigned short* entry,
                                        const BYTE* data, UINT bytes) {
    if (data == nullptr || bytes == 0 || !XercesInit::Initialize())
        return FALSE;
    XMLSize_t length = 0;
    xercesc::MemoryManager* memory = xercesc::XMLPlatformUtils::fgMemoryManager;
    XMLByte* encoded = xercesc::Base64::encode(data, bytes, &length, memory);
    if (encoded == nullptr)
        return FALSE;
    const CString text(reinterpret_cast<const char*>(encoded), int(length));
    memory->deallocate(encoded);
    return WriteProfileString(section, entry, text);
}

bool CZadozuApp::GetProfileBool(const unsigned short* section, const unsigned short* entry,
                                bool defaultValue) {
    const CString text = GetProfileString(section, entry, char16_units(defaultValue ? u"TRUE" : u"FALSE"));
    return text.CompareNoCase(char16_units(u"TRUE")) == 0;
}

void CZadozuApp::WriteProfileBool(const unsigned short* section, const unsigned short* entry, bool value) {
    WriteProfileString(section, entry, char16_units(value ? u"TRUE" : u"FALSE"));
}

float CZadozuApp::GetProfileFloat(const unsigned short* section, const unsigned short* entry,
                                  float defaultValue) {
    CString fallback;
    fallback.Format(u"%f", double(defaultValue));
    const CString text = GetProfileString(section, entry, fallback);
    char* utf8 = nullptr;
    CStringToUTF8(utf8, text);
    char* end = nullptr;
    const float value = utf8 != nullptr ? std::strtof(utf8, &end) : 0.0f;
    const bool parsed = utf8 != nullptr && end != utf8;
    delete[] utf8;
    return parsed ? value : 0.0f;
}

void CZadozuApp::WriteProfileFloat(const unsigned short* section, const unsigned short* entry, float value) {
    CString text;
    text.Format(u"%f", double(value));
    WriteProfileString(section, entry, text);
}

void CZadozuApp::ResetPreferences() {
    m_pPrefs->Reset();
    COXBHelper::ReloadLevel();
    static const char16_t* const kRunFiles[] = {
        u"filelist.txt",          u"First Run.dat",           u"First Run.log",
        u"fontinfo.txt",          u"LastFirstRunInstall.dat", u"missfont.map",
        u"Workspace/current.txt",
    };
    const CString folder = ZadozuUtilities::GetConfigurationPath(false, ZadozuUtilities::kUserConfig);
    for (const char16_t* name : kRunFiles) {
        const CString path = folder + CString(name);
        if (ZadozuUtilities::FileExists(path))
            ZadozuUtilities::FileDelete(path, false);
    }
}

EnterBatchProcess::EnterBatchProcess() {
    if (CZadozuApp* app = TheApp()) {
        m_wasBatch = app->m_bBatchProcess;
        app->m_bBatchProcess = true;
    }
}

EnterBatchProcess::~EnterBatchProcess() {
    if (CZadozuApp* app = TheApp())
        app->m_bBatchProcess = m_wasBatch;
}

CZadozuApp* GetZadozuApp() {
    return dynamic_cast<CZadozuApp*>(AfxGetApp());
}

int CZadozuApp::GetSettingsInt(const char16_t* entry, int defaultValue) {
    return GetProfileIntImpl(reinterpret_cast<const unsigned short*>(u"Settings"),
                             reinterpret_cast<const unsigned short*>(entry), defaultValue);
}

bool CZadozuApp::GetContactSensitiveSelection() {
    return GetSettingsInt(u"Contact Sensitive Selection", 0) != 0;
}

bool CZadozuApp::GetHiddenLayerDefault() {
    return GetSettingsInt(u"Invisible Layer", 1) != 0;
}

int CZadozuApp::GetUndoModeDocLevel() {
    return GetSettingsInt(u"Undo Mode", 0);
}

void CZadozuApp::BeginBusy(int) {
    ++m_busyDepth;
}

void CZadozuApp::EndBusy() {
    if (m_busyDepth > 0)
        --m_busyDepth;
}

void CZadozuApp::LogUMVEvent(const char* category, const CString& text) {
    CString line(category ? category : "");
    line += u": ";
    line += text;
    m_usageEvents.push_back(line);
}

void CZadozuApp::FlushMemory(CZadozuDoc*) {
    // FIXME: idle pages are paged out once documents keep pages in scratch storage.
}

void CZadozuApp::SetDocumentDirty(int dirty) {
    m_documentDirty = dirty;
}
