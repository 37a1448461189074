#pragma once

class CDocumentPage;
class CZadozuDoc;

// The symbol properties dialog of a document for one of its pages: IDOK or IDCANCEL.
// FIXME: the dialog's fields (name, type, linkage, source) come with the library panel; until
// then it is the host's modal answer alone and changes nothing.
int DoSymbolPropertiesDialog(CZadozuDoc* doc, CDocumentPage* page);
