#include "publish/components/CSwf.h"

#include "publish/components/CSwfTagDefineButton2.h"
#include "publish/components/CSwfTagDefineShape.h"
#include "publish/components/CSwfTagEditText.h"
#include "publish/components/CSwfTagStaticText.h"

#include <new>

namespace {

bool IsAttachedCode(uint8_t code) {
    return code == 13 || code == 62 || code == 73 || code == 74 || code == 78 || code == 88;
}

} // namespace

std::unique_ptr<CSwf> CSwf::Create(uint32_t length) {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[length]());
    if (!buffer) {
        return nullptr;
    }
    return std::unique_ptr<CSwf>(new CSwf(length, std::move(buffer)));
}

CSwf::CSwf(uint32_t length, std::unique_ptr<uint8_t[]> buffer)
    : m_length(length), m_buffer(std::move(buffer)) {
    m_exportedNames.InitHashTable(17);
    m_namedTags.InitHashTable(17);
    m_namedTags.SetCaseSensitive(true);
    m_definedTags.InitHashTable(17);
}

CSwf::~CSwf() {
    for (int32_t i = 0; i < m_tags.GetLength(); ++i) {
        delete m_tags[i];
    }
}

CSwfTag* CSwf::GetDefinedTag(uint16_t id) const {
    CSwfTag* tag = nullptr;
    m_definedTags.Lookup(id, tag);
    return tag;
}

void CSwf::SetDefinedTag(uint16_t id, CSwfTag* tag) {
    if (tag != nullptr) {
        m_definedTags[id] = tag;
    } else {
        m_definedTags.RemoveKey(id);
    }
}

CSwfTag* CSwf::GetNamedTag(const WSTRING& name) const {
    CSwfTag* tag = nullptr;
    m_namedTags.Lookup(name, tag);
    return tag;
}

void CSwf::AddTag(CSwfTag* tag) {
    try {
        m_tags.Push(tag);
    } catch (...) {
        delete tag;
        throw;
    }
    if (tag->GetCode() == 8) {
        m_jpegTables = tag;
    }
    auto* withId = dynamic_cast<CSwfTagWithID*>(tag);
    if (withId == nullptr) {
        return;
    }
    const uint16_t id = withId->GetID();
    if (!tag->IsDefinition()) {
        if (CSwfTag* definition = GetDefinedTag(id)) {
            tag->AddDependency(definition);
            if (IsAttachedCode(tag->GetCode())) {
                definition->Attached().push_back(tag);
            }
        }
        return;
    }
    if (auto* shape = dynamic_cast<CSwfTagDefineShape*>(tag)) {
        for (ShapeRecord* block = shape->GetStyles(); block != nullptr; block = block->next) {
            for (const SwfFillStyle& fill : block->fills) {
                if ((fill.type & 0x40) != 0 && fill.bitmapId != 0xFFFF) {
                    tag->AddDependency(fill.bitmapId);
                }
            }
            for (const SwfLineStyle& line : block->lines) {
                if ((line.type & 0x40) != 0 && line.bitmapId != 0xFFFF) {
                    tag->AddDependency(line.bitmapId);
                }
            }
        }
    } else if (tag->GetCode() == 6) {
        if (m_jpegTables != nullptr) {
            tag->AddDependency(m_jpegTables);
        }
    } else if (auto* text = dynamic_cast<CSwfTagStaticText*>(tag)) {
        for (SwfTextRecord* record = text->GetRecords(); record != nullptr; record = record->next) {
            if (record->fontId != 0) {
                tag->AddDependency(record->fontId);
            }
        }
    } else if (auto* button = dynamic_cast<CSwfTagDefineButton2*>(tag)) {
        for (SwfButtonRecord* record = button->GetRecords(); record != nullptr; record = record->next) {
            tag->AddDependency(record->characterId);
        }
    } else if (auto* field = dynamic_cast<CSwfTagEditText*>(tag)) {
        if (field->GetFontID() != 0) {
            tag->AddDependency(field->GetFontID());
        }
    }
    // Init actions join their sprite's list; the sprite stays the definition of its id.
    if (tag->GetCode() != 59) {
        m_definedTags[id] = tag;
    }
}

CSwfTag* CSwf::AddAsset(uint16_t id, const WSTRING& name) {
    CSwfTag* tag = id != 0 ? GetDefinedTag(id) : nullptr;
    if (tag == nullptr || dynamic_cast<CSwfTagDefineShape*>(tag) != nullptr) {
        return nullptr;
    }
    m_exportedNames[id] = name;
    if (m_namedTags.Contains(name)) {
        return nullptr;
    }
    m_namedTags[name] = tag;
    return tag;
}

bool CSwf::GetExportedAssetName(uint16_t id, WSTRING& name) const {
    return m_exportedNames.Lookup(id, name);
}

void CSwf::InitForExport() {
    for (int32_t i = 0; i < m_tags.GetLength(); ++i) {
        m_tags[i]->SetWritten(false);
    }
    m_jpegTables = nullptr;
}
