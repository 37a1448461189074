#pragma once

#include "framework/application/CWinApp.h"
#include "framework/archive/CLogFile.h"
#include "platform/powerplant/LBroadcaster.h"
#include "raster/Geometry.h"
#include "utility/appservices/ZadozuAppServices.h"
#include "utility/strings/KPALocalizer.h"
#include "utility/strings/labkit/Dictionary.h"

#include <memory>
#include <vector>

class CAcceleratorTable;
class CTraceHost;
class CZadozuDoc;
class CZadozuView;
class XMLPrefs;

// The application's own class: the one application object of the program. Its settings live in
// the XML preference store, read on first use and written when the object is destroyed.
// FIXME: the main frame, documents and shortcut sets join as those parts arrive.
// Pages and transactions tell the rest of the program what changed through its broadcaster.
class CZadozuApp : public CWinApp, public ZadozuAppServices, public LBroadcaster {
public:
    CZadozuApp();
    ~CZadozuApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Without a main window there is nothing to close first: the loop ends at once.
    void OnAppExit() override;

    CString GetProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                 const unsigned short* defaultValue) override;
    BOOL WriteProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                const unsigned short* value) override;
    int GetProfileIntImpl(const unsigned short* section, const unsigned short* entry,
                          int defaultValue) override;
    BOOL WriteProfileIntImpl(const unsigned short* section, const unsigned short* entry, int value) override;
    // The array is new[] and the caller's.
    BOOL GetProfileBinaryImpl(const unsigned short* section, const unsigned short* entry, BYTE** data,
                              UINT* bytes) override;
    BOOL WriteProfileBinaryImpl(const unsigned short* section, const unsigned short* entry, const BYTE* data,
                                UINT bytes) override;

    bool GetProfileBool(const unsigned short* section, const unsigned short* entry, bool defaultValue);
    void WriteProfileBool(const unsigned short* section, const unsigned short* entry, bool value);
    float GetProfileFloat(const unsigned short* section, const unsigned short* entry, float defaultValue);
    void WriteProfileFloat(const unsigned short* section, const unsigned short* entry, float value);
    // Forgets every setting and deletes the files that remember the previous runs.
    void ResetPreferences();

    XMLPrefs* GetPrefs() const { return m_pPrefs.get(); }

    // A profile integer of section "Settings".
    int GetSettingsInt(const char16_t* entry, int defaultValue);
    // "Contact Sensitive Selection": a drawn selection takes what it touches, not only what it holds.
    bool GetContactSensitiveSelection();
    // Whether hidden layers are included by default.
    bool GetHiddenLayerDefault();
    // Nonzero: undo history per document rather than per page.
    int GetUndoModeDocLevel();

    CZadozuView* GetActiveZadozuView() const { return m_pActiveView; }
    CZadozuView* GetTopmostZadozuView() const { return m_pTopmostView; }
    void SetActiveZadozuView(CZadozuView* view) { m_pActiveView = view; }
    void SetTopmostZadozuView(CZadozuView* view) { m_pTopmostView = view; }

    void BeginBusy(int kind);
    void EndBusy();
    int GetBusyDepth() const { return m_busyDepth; }
    // Records a usage event in the application log.
    void LogUMVEvent(const char* category, const CString& text);
    const std::vector<CString>& GetUsageEvents() const { return m_usageEvents; }
    // Frees memory by paging out idle pages; every document when doc is null.
    void FlushMemory(CZadozuDoc* doc);
    void SetDocumentDirty(int dirty);
    int IsDocumentDirty() const { return m_documentDirty; }

    // The output panel: onlyShow never hides a shown panel; the text host is made on first use.
    void BuildOutputWindow(BOOL onlyShow) override;
    CTraceHost* GetTraceHost();
    bool IsOutputWindowShown() const { return m_bOutputWindowShown; }

    bool IsBatchProcess() const override { return m_bBatchProcess; }
    void SetBatchProcess(bool on) override { m_bBatchProcess = on; }
    bool IsDoubleByteScript() const override { return m_bDoubleByte; }
    const CStringArray& GetExcludedFileNames() const override { return m_excludedFileNames; }
    void AppendTraceLine(const unsigned short* text) override;

    // The current shortcut table; null while no shortcut set is loaded.
    CAcceleratorTable* m_pAcceleratorTable = nullptr;
    // While set, messages go to the output panel instead of dialogs.
    bool m_bBatchProcess = false;
    CLogFile m_logFile;
    // Set when the system runs a double-byte script.
    bool m_bDoubleByte = false;
    // Names that folder copies skip when asked to.
    CStringArray m_excludedFileNames;

    // Above 0 while a flattened copy of graphic symbols is written.
    int m_exportNestingLevel = 0;
    bool m_hasExportMatrix = false;
    MATRIX m_exportMatrix{0x10000, 0, 0, 0x10000, 0, 0};
    bool m_hasExportFrame = false;
    int m_exportFrame = 0;
    // 0 normally; 1 and 3 writing for export or an external editor, 2 reading back, 4 exporting a
    // selection. While above 0, m_exportMatrix transforms written geometry.
    int m_exchangeMode = 0;
    // While exchanging, only the keyframe at the active view's current frame is written.
    bool m_currentFrameOnly = false;

private:
    // Every localised text of the process comes through m_localizer while the application object
    // lives; default texts answer for the keys the dictionary lacks.
    // FIXME: the application's dictionary file is read into it once the resources carry one.
    labkit::Dictionary m_dictionary;
    QZUI::KPALocalizer m_localizer{&m_dictionary};
    std::unique_ptr<XMLPrefs> m_pPrefs;
    std::unique_ptr<CTraceHost> m_pTraceHost;
    bool m_bOutputWindowShown = false;
    CZadozuView* m_pActiveView = nullptr;
    CZadozuView* m_pTopmostView = nullptr;
    int m_busyDepth = 0;
    std::vector<CString> m_usageEvents;
    int m_documentDirty = 0;
};

// The application object, or null when the program runs without one.
CZadozuApp* GetZadozuApp();

// Sets the application's batch flag for its lifetime and restores the previous state after.
class EnterBatchProcess {
public:
    EnterBatchProcess();
    ~EnterBatchProcess();
    EnterBatchProcess(const EnterBatchProcess&) = delete;
    EnterBatchProcess& operator=(const EnterBatchProcess&) = delete;

private:
    bool m_wasBatch = false;
};
