#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/WinTypes.h"

// What the utilities ask of the application object, which lives in a library above them. The
// application registers itself at start-up; until it does, nothing runs in batch mode, no names
// are excluded from copies and trace lines go straight to the output text.
class ZadozuAppServices {
public:
    virtual ~ZadozuAppServices() = default;

    // While set, messages go to the output panel instead of dialogs.
    virtual bool IsBatchProcess() const = 0;
    virtual void SetBatchProcess(bool on) = 0;
    // Set when the system runs a double-byte script.
    virtual bool IsDoubleByteScript() const = 0;
    // Names that folder copies skip when asked to.
    virtual const CStringArray& GetExcludedFileNames() const = 0;
    // Shows the output panel; without onlyShow the panel is toggled.
    virtual void BuildOutputWindow(BOOL onlyShow) = 0;
    // Appends the text and a line break to the output panel's text host.
    virtual void AppendTraceLine(const unsigned short* text) = 0;

    // Null until the application registers.
    static ZadozuAppServices* Get();
    static void Set(ZadozuAppServices* services);
};
