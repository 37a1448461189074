#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"

#include <map>
#include <utility>
#include <vector>

class CDocumentPage;
class CMovieBuilder;
class CPicObj;
class CZadozuDoc;

// Where an error shown in the compiler-errors panel comes from: the script's container (two
// references the panel hands back to select it), or a file, and a 0-based line (-1 for none).
struct CCompilerErrorLoc {
    void* m_container = nullptr;
    void* m_object = nullptr;
    const unsigned short* m_fileName = nullptr;
    int m_line = -1;
};

// What the compiler's authoring side asks of the document, the views, the panels and the player
// manager. The application registers its own at start-up; until then a headless one answers: no
// document, view or page, no movie builder, no player library and no errors panel.
class AuthCompilerHost {
public:
    virtual ~AuthCompilerHost() = default;

    // The registered host, or the headless one.
    static AuthCompilerHost& Get();
    // Null goes back to the headless host. The caller keeps ownership.
    static void Register(AuthCompilerHost* host);

    // An integer setting of the group of the document of the active stage view (else of the
    // topmost one); -1 when there is no document or it has no such setting.
    virtual int GetDocumentSetting(const unsigned short*, const unsigned short*) { return -1; }
    // The path of the document whose folder include paths start from: the script document of an
    // active script view, else the document of the active or topmost stage view; empty for none.
    virtual CString GetIncludeBasePath() { return CString(); }
    // The path of the document the application holds as current; empty for none.
    virtual CString GetCurrentDocumentPath() { return CString(); }

    // The document of the active script view, else of the active or topmost stage view, or null;
    // `root` becomes the path of a script document edited alone.
    virtual CZadozuDoc* FindCurrentDocument(CString&) { return nullptr; }
    // The path of the document's file; relative class paths resolve against its folder.
    virtual CString GetRootPathName(CZadozuDoc*) { return CString(); }
    // A publish setting of the document's "Vector" group; empty or the default when missing.
    virtual CString GetPublishString(CZadozuDoc*, const unsigned short*) { return CString(); }
    virtual int GetPublishInt(CZadozuDoc*, const unsigned short*, int defaultValue) { return defaultValue; }
    // The version of the file format the document was opened from.
    virtual int GetOpenedFileVersion(CZadozuDoc*) { return 0; }
    // The class path of the player library the document targets; empty when it has none.
    virtual CString GetPlayerClassPath(CZadozuDoc*) { return CString(); }

    // The frame number the page's timeline gives for the label; 0 without a timeline.
    virtual int GetFrameFromLabel(CDocumentPage*, const unsigned short*) { return 0; }
    // The scenes of the page's document in page order; empty when the page is a symbol.
    virtual std::vector<CDocumentPage*> GetScenePages(CDocumentPage*) { return {}; }
    virtual int GetFrameCount(CDocumentPage*) { return 0; }
    // The scene of that name in the page's document, or null.
    virtual CDocumentPage* FindPage(CDocumentPage*, const unsigned short*) { return nullptr; }

    // Adds a warning number, for the object, to the movie builder's warning list.
    virtual void ShowBuilderWarning(CMovieBuilder*, int, CPicObj*) {}
    // The current player library's answer for a feature: 0 not supported, 1 supported, 2 not
    // listed; 0 without a player manager or library.
    virtual int GetFeatureSupport(const unsigned short*) { return 0; }

    // Builds the compiler-errors window if needed; false when it has no errors panel.
    virtual bool OpenErrorsPanel() { return false; }
    virtual void MarkErrorsShown() {}
    virtual void AppendError(CCompilerErrorLoc*, const unsigned short*, const unsigned short*,
                             const unsigned short*) {}
    virtual void SetTotalErrors(int) {}

    // Preferences: the application's profile when an application object exists, else a store
    // that lives as long as the process.
    virtual int GetProfileInt(const unsigned short* section, const unsigned short* entry, int defaultValue);
    virtual CString GetProfileString(const unsigned short* section, const unsigned short* entry,
                                     const unsigned short* defaultValue);
    virtual void WriteProfileInt(const unsigned short* section, const unsigned short* entry, int value);
    virtual void WriteProfileString(const unsigned short* section, const unsigned short* entry,
                                    const unsigned short* value);

private:
    // Standard strings: a pair of CString would compare the converted pointers.
    using ProfileKey = std::pair<char16string, char16string>;
    static ProfileKey Key(const unsigned short* section, const unsigned short* entry);
    std::map<ProfileKey, CString> m_strings;
    std::map<ProfileKey, int> m_ints;
};
