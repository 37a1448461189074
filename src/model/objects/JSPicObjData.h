#pragma once

// What the script host attaches to a stage object; the object owns it and deletes it.
class JSPicObjData {
public:
    virtual ~JSPicObjData() = default;
};
