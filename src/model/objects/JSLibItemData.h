#pragma once

// What the script host attaches to a library item; the item owns it and deletes it.
class JSLibItemData {
public:
    virtual ~JSLibItemData() = default;
};
