#include "platform/powerplant/LPaneClasses.h"

SPaneRecord ReadPaneRecord(LStream& stream) {
    SPaneRecord r;
    stream >> r.paneID >> r.width >> r.height >> r.visible >> r.enabled;
    for (bool& binding : r.bindings)
        stream >> binding;
    stream >> r.left >> r.top >> r.userCon >> r.superView;
    return r;
}

SViewRecord ReadViewRecord(LStream& stream) {
    SViewRecord r;
    stream >> r.imageWidth >> r.imageHeight >> r.scrollH >> r.scrollV >> r.scrollUnitH >> r.scrollUnitV >>
        r.reconcileOverhang;
    return r;
}

void RegisterClassLibraryPanes() {
    TRegistrar<LButton>::Register(FourCharCode("butn"));
    TRegistrar<LCaption>::Register(FourCharCode("capt"));
    TRegistrar<LDialogBox>::Register(FourCharCode("dlog"));
    TRegistrar<LEditField>::Register(FourCharCode("edit"));
    TRegistrar<LListBox>::Register(FourCharCode("lbox"));
    TRegistrar<LStreamedPane>::Register(FourCharCode("pane"));
    TRegistrar<LPicture>::Register(FourCharCode("pict"));
    TRegistrar<LPlaceHolder>::Register(FourCharCode("plac"));
    TRegistrar<LScroller>::Register(FourCharCode("scrl"));
    TRegistrar<LStdControl>::Register(FourCharCode("sctl"));
    TRegistrar<LStdButton>::Register(FourCharCode("pbut"));
    TRegistrar<LStdCheckBox>::Register(FourCharCode("cbox"));
    TRegistrar<LStdRadioButton>::Register(FourCharCode("rbut"));
    TRegistrar<LStdPopupMenu>::Register(FourCharCode("popm"));
    TRegistrar<LTextEditView>::Register(FourCharCode("txtv"));
    TRegistrar<LStreamedView>::Register(FourCharCode("view"));
    TRegistrar<LWindow>::Register(FourCharCode("wind"));
    TRegistrar<LRadioGroup>::Register(FourCharCode("radg"));
    TRegistrar<LTabGroup>::Register(FourCharCode("tabg"));
    TRegistrar<LCicnButton>::Register(FourCharCode("cicn"));
    TRegistrar<LOffscreenView>::Register(FourCharCode("offv"));
    TRegistrar<LActiveScroller>::Register(FourCharCode("ascr"));
    TRegistrar<LIconPane>::Register(FourCharCode("icnp"));
    TRegistrar<LBorderAttachment>::Register(FourCharCode("brda"));
    TRegistrar<CVersCaption>::Register(FourCharCode("VCpt"));
    TRegistrar<LOutlineTable>::Register(FourCharCode("otab"));
}

void RegisterClassLibraryTablePanes() {
    TRegistrar<LTextColumn>::Register(FourCharCode("txcl"));
    TRegistrar<LTableView>::Register(FourCharCode("tabv"));
    TRegistrar<LTextTableView>::Register(FourCharCode("Ttab"));
}

void RegisterClassLibraryTabsPane() {
    TRegistrar<LAMTabsCtrlImp>::Register(FourCharCode("itab"));
}
