#pragma once

#include "publish/components/CSwfParser.h"

#include <cstdint>
#include <memory>

class CSMemFile;
class CSwf;
class CSwfTag;

// Turns a compiled clip's movie into a CSwf. One reader serves one Read.
class CSwfReader : public CSwfParser {
public:
    CSwfReader();
    virtual ~CSwfReader();

    // Null for a file that is not a movie, whose declared length the input cannot fill, or when
    // memory runs out. A body that does not inflate gives a movie without tags. Malformed tags
    // are left out; a tag header that runs past the movie ends the reading.
    std::unique_ptr<CSwf> Read(CSMemFile& file, int parse);

    void ParseTags(bool nested, CSwfTag* parent);
    void ParseTag(int code);
    void AddTag(CSwfTag* tag);
    void AddTagToParent(CSwfTag* tag, uint16_t id);

private:
    void Dispatch(int code);
    void ParseControlTag(int code, int type);
    void ParseReferenceTag(int code);
    void ParseDefineCharacter(int code);
    void ParseDefineShape(int code);
    void ParseDefineText(int code);
    void ParseDefineEditText();
    void ParseDefineButton2();
    void ParseDefineSprite();
    void ParsePlaceObject2();
    void ParsePlaceObject3();
    void ParseStartSound2();
    void ParseJPEGTables();
    void ParseDoInitAction();
    void ParseSymbolClass();
    void ParseExportAssets();
    void ParseAssetNames();
    // Records a tag read at the current tag's position; well-formed tags only.
    void Record(CSwfTag* tag, bool toParentOfId = false, uint16_t id = 0);

    uint32_t m_fileLength = 0;
    uint32_t m_firstTag = 0;
    CSwfTag* m_parent = nullptr;
    CSwf* m_swf = nullptr;
    int m_spriteDepth = 0;
};
