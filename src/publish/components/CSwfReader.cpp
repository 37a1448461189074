#include "publish/components/CSwfReader.h"

#include "framework/archive/CMemFile.h"
#include "publish/components/CSwf.h"
#include "publish/components/CSwfTagDefineButton2.h"
#include "publish/components/CSwfTagDefineShape.h"
#include "publish/components/CSwfTagEditText.h"
#include "publish/components/CSwfTagPlaceObject2.h"
#include "publish/components/CSwfTagPlaceObject3.h"
#include "publish/components/CSwfTagStaticText.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kHeaderLength = 8;
// zlib cannot expand a byte beyond this ratio; a longer declared body is a lie.
constexpr uint64_t kMaxInflateRatio = 1032;
// Sprites do not nest in a well-formed movie; deeper ones are left unread.
constexpr int kMaxSpriteDepth = 32;

} // namespace

CSwfReader::CSwfReader() : CSwfParser(nullptr, 0) {}

CSwfReader::~CSwfReader() = default;

std::unique_ptr<CSwf> CSwfReader::Read(CSMemFile& file, int parse) {
    m_base = nullptr;
    m_limit = 0;
    m_pos = 0;
    InitBits();
    m_parent = nullptr;
    m_swf = nullptr;
    m_spriteDepth = 0;
    // The movie comes from outside: running out of memory on it, or anything the file throws,
    // answers null.
    try {
        uint8_t header[kHeaderLength];
        if (file.Read(header, kHeaderLength) < kHeaderLength) {
            return nullptr;
        }
        m_fileLength = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                       uint32_t(header[7]) << 24;
        const bool compressed = header[0] == 'C' && header[1] == 'W' && header[2] == 'S';
        if (!compressed && !(header[0] == 'F' && header[1] == 'W' && header[2] == 'S')) {
            return nullptr;
        }
        if (m_fileLength <= 20) {
            return nullptr;
        }
        const uint64_t fileSize = file.GetLength();
        const uint64_t position = file.GetPosition();
        const uint64_t available = fileSize > position ? fileSize - position : 0;
        const uint64_t body = m_fileLength - kHeaderLength;
        if (compressed ? body > kMaxInflateRatio * available + kHeaderLength : body > available) {
            return nullptr;
        }
        std::unique_ptr<CSwf> swf = CSwf::Create(m_fileLength);
        if (!swf) {
            return nullptr;
        }
        header[0] = 'F';
        uint8_t* buffer = swf->GetBuffer();
        std::memcpy(buffer, header, kHeaderLength);
        if (compressed) {
            std::unique_ptr<uint8_t[]> input(new (std::nothrow) uint8_t[available]);
            if (!input) {
                return nullptr;
            }
            const uint32_t got = file.Read(input.get(), uint32_t(available));
            uLongf inflated = uLongf(body);
            if (uncompress(buffer + kHeaderLength, &inflated, input.get(), got) != Z_OK || inflated != body) {
                return swf;
            }
        } else if (file.Read(buffer + kHeaderLength, uint32_t(body)) != body) {
            return swf;
        }

        m_base = buffer;
        m_limit = m_fileLength;
        m_swf = swf.get();
        SetPos(kHeaderLength);
        SRECT frame;
        GetRect(&frame);
        const int frameRate = GetWord() >> 8;
        swf->SetHeader(frame, frameRate, GetWord());
        m_firstTag = GetPos();
        if (parse != 0) {
            ParseTags(false, nullptr);
        }
        m_swf = nullptr;
        return swf;
    } catch (...) {
        m_swf = nullptr;
        return nullptr;
    }
}

void CSwfReader::ParseTags(bool nested, CSwfTag* parent) {
    CSwfTag* saved = m_parent;
    m_parent = parent;
    if (!nested) {
        SetPos(m_firstTag);
    }
    for (;;) {
        const int code = GetTag();
        if (code < 0) {
            break;
        }
        const uint32_t end = m_tagEnd;
        ParseTag(code);
        SetPos(end);
        if (code == 0) {
            break;
        }
    }
    m_parent = saved;
}

void CSwfReader::ParseTag(int code) {
    // Whatever a handler reads stays inside the tag.
    const uint32_t limit = m_limit;
    m_limit = m_tagEnd;
    m_ranOut = false;
    Dispatch(code);
    m_limit = limit;
}

void CSwfReader::Dispatch(int code) {
    switch (code) {
    case 0:
    case 1:
    case 5:
    case 9:
    case 12:
    case 18:
    case 19:
    case 25:
    case 28:
    case 31:
    case 43:
    case 45:
    case 57:
    case 58:
    case 63:
    case 64:
    case 71:
        ParseControlTag(code, CSwfTag::kOther);
        break;
    case 3:
    case 4:
    case 13:
    case 15:
    case 17:
    case 61:
    case 62:
    case 73:
    case 74:
    case 78:
    case 88:
        ParseReferenceTag(code);
        break;
    case 6:
    case 7:
    case 10:
    case 14:
    case 20:
    case 21:
    case 23:
    case 35:
    case 36:
    case 38:
    case 42:
    case 46:
    case 48:
    case 60:
    case 68:
    case 75:
    case 81:
    case 84:
    case 87:
        ParseDefineCharacter(code);
        break;
    case 2:
    case 22:
    case 32:
    case 67:
    case 80:
    case 83:
        ParseDefineShape(code);
        break;
    case 11:
    case 33:
        ParseDefineText(code);
        break;
    case 34:
        ParseDefineButton2();
        break;
    case 37:
        ParseDefineEditText();
        break;
    case 26:
        ParsePlaceObject2();
        break;
    case 70:
        ParsePlaceObject3();
        break;
    case 39:
        ParseDefineSprite();
        break;
    case 59:
        ParseDoInitAction();
        break;
    case 8:
        ParseJPEGTables();
        break;
    case 89:
        ParseStartSound2();
        break;
    case 56:
        ParseExportAssets();
        break;
    case 76:
        ParseSymbolClass();
        break;
    default:
        break;
    }
}

void CSwfReader::AddTag(CSwfTag* tag) {
    m_swf->AddTag(tag);
    if (m_parent != nullptr) {
        m_parent->AddDependency(tag);
    }
}

void CSwfReader::AddTagToParent(CSwfTag* tag, uint16_t id) {
    CSwfTag* definition = m_swf->GetDefinedTag(id);
    if (definition == nullptr) {
        AddTag(tag);
        return;
    }
    CSwfTag* saved = m_parent;
    m_parent = definition;
    AddTag(tag);
    m_parent = saved;
}

void CSwfReader::Record(CSwfTag* tag, bool toParentOfId, uint16_t id) {
    std::unique_ptr<CSwfTag> owned(tag);
    auto* withId = dynamic_cast<CSwfTagWithID*>(tag);
    if (RanOut() || (withId != nullptr && !withId->IsWellFormed())) {
        return;
    }
    tag->SetTagBytes(At(m_tagStart), m_tagEnd - m_tagStart);
    tag->SetChecksum(CSwfTag::Checksum(At(m_tagStart), m_tagEnd - m_tagStart));
    owned.release();
    if (toParentOfId) {
        AddTagToParent(tag, id);
    } else {
        AddTag(tag);
    }
}

void CSwfReader::ParseControlTag(int code, int type) {
    Record(new CSwfTag(m_swf, uint8_t(code), CSwfTag::TAGTYPE(type), At(m_pos), m_tagEnd - m_pos, 0));
}

void CSwfReader::ParseReferenceTag(int code) {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagWithID(m_swf, uint8_t(code), id, CSwfTag::kOther, At(m_pos), Remaining(), 0));
}

void CSwfReader::ParseDefineCharacter(int code) {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagWithID(m_swf, uint8_t(code), id, CSwfTag::kDefinition, At(m_pos), Remaining(), 0));
}

void CSwfReader::ParseDefineShape(int code) {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagDefineShape(m_swf, uint8_t(code), id, At(m_pos), Remaining()));
}

void CSwfReader::ParseDefineText(int code) {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagStaticText(m_swf, uint8_t(code), id, At(m_pos), Remaining()));
}

void CSwfReader::ParseDefineEditText() {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagEditText(m_swf, 37, id, At(m_pos), Remaining()));
}

void CSwfReader::ParseDefineButton2() {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagDefineButton2(m_swf, 34, id, At(m_pos), Remaining()));
}

void CSwfReader::ParseDefineSprite() {
    const uint16_t id = GetIDFromStream();
    if (RanOut()) {
        return;
    }
    const uint32_t start = m_tagStart;
    const uint32_t end = m_tagEnd;
    auto* sprite = new CSwfTagWithID(m_swf, 39, id, CSwfTag::kDefinition, At(m_pos), Remaining(), 0);
    Record(sprite);
    if (m_spriteDepth < kMaxSpriteDepth) {
        GetWord();
        // Nothing inside a sprite may depend on the sprite: it would have to be written before
        // itself.
        m_swf->SetDefinedTag(id, nullptr);
        const uint32_t limit = m_limit;
        m_limit = end;
        ++m_spriteDepth;
        ParseTags(true, sprite);
        --m_spriteDepth;
        m_limit = limit;
        if (m_swf->GetDefinedTag(id) == nullptr) {
            m_swf->SetDefinedTag(id, sprite);
        }
    }
    sprite->SetChecksum(CSwfTag::Checksum(At(start), end - start));
}

void CSwfReader::ParsePlaceObject2() {
    const uint8_t flags = GetByte();
    const uint16_t depth = GetWord();
    if ((flags & 0x02) == 0) {
        Record(new CSwfTag(m_swf, 26, CSwfTag::kOther, At(m_tagEnd - m_tagLength), m_tagLength, 0));
        return;
    }
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagPlaceObject2(m_swf, id, flags, depth, At(m_pos), Remaining()));
}

void CSwfReader::ParsePlaceObject3() {
    const uint8_t flags1 = GetByte();
    const uint8_t flags2 = GetByte();
    const uint16_t depth = GetWord();
    const uint16_t id = (flags1 & 0x02) != 0 ? GetIDFromStream() : 0;
    if (id == 0) {
        Record(new CSwfTag(m_swf, 70, CSwfTag::kOther, At(m_tagEnd - m_tagLength), m_tagLength, 0));
        return;
    }
    Record(new CSwfTagPlaceObject3(m_swf, id, flags1, flags2, depth, At(m_pos), Remaining()));
}

void CSwfReader::ParseStartSound2() {
    ParseControlTag(89, CSwfTag::kOther);
}

void CSwfReader::ParseJPEGTables() {
    ParseControlTag(8, CSwfTag::kDefinition);
}

void CSwfReader::ParseDoInitAction() {
    const uint16_t id = GetIDFromStream();
    Record(new CSwfTagWithID(m_swf, 59, id, CSwfTag::kDefinition, At(m_pos), Remaining(), 0), true, id);
}

void CSwfReader::ParseSymbolClass() {
    ParseAssetNames();
}

void CSwfReader::ParseExportAssets() {
    ParseAssetNames();
}

void CSwfReader::ParseAssetNames() {
    const uint32_t count = GetWord();
    for (uint32_t i = 0; i < count && Remaining() >= 2; ++i) {
        const uint16_t id = GetIDFromStream();
        const uint8_t* name = At(m_pos);
        const auto* nul = static_cast<const uint8_t*>(std::memchr(name, 0, Remaining()));
        if (nul == nullptr) {
            return;
        }
        const uint32_t length = uint32_t(nul - name);
        WSTRING text;
        text.FromUTF8(reinterpret_cast<const char*>(name), int(length));
        if (CSwfTag* tag = m_swf->AddAsset(id, text)) {
            tag->SetChecksum(uint16_t(tag->GetChecksum() + CSwfTag::Checksum(name, length + 1)));
        }
        m_pos += length + 1;
    }
}
