#pragma once

// What the script host attaches to a document page; the page owns it and deletes it.
class JSDocumentPageData {
public:
    virtual ~JSDocumentPageData() = default;
};
