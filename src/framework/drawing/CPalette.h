#pragma once

#include "framework/drawing/CGdiObject.h"
#include "platform/toolbox/qd/Palette.h"

class CPalette;

// The toolbox side of a palette.
class CPaletteImpl {
public:
    CPaletteImpl() = default;
    CPaletteImpl(const CPaletteImpl&) = delete;
    CPaletteImpl& operator=(const CPaletteImpl&) = delete;
    virtual ~CPaletteImpl();

    // Fills the palette from the table, making the toolbox palette first when there is none.
    CPalette* CreatePaletteFromCTab(CTabHandle table);

    PaletteHandle m_hPalette = nullptr;
};

class CPalette : public CPaletteImpl, public CGdiObject {
    DECLARE_DYNAMIC(CPalette)

public:
    CPalette() = default;

    void CopyAttributes(const CGdiObject& other) override;
};
