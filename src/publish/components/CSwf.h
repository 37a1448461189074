#pragma once

#include "publish/components/CSwfTag.h"
#include "raster/Geometry.h"
#include "utility/collections/FArray.h"
#include "utility/collections/FMap.h"
#include "utility/strings/WSTRING.h"

#include <cstdint>
#include <memory>

// A compiled clip's movie as tags. It owns the movie's bytes (header signature "FWS", body
// uncompressed) and every tag, which point into those bytes.
class CSwf {
public:
    // Null when the bytes cannot be had.
    static std::unique_ptr<CSwf> Create(uint32_t length);
    ~CSwf();
    CSwf(const CSwf&) = delete;
    CSwf& operator=(const CSwf&) = delete;

    // Takes the tag over, even when it throws.
    void AddTag(CSwfTag* tag);
    // The tag that the name now stands for, or null.
    CSwfTag* AddAsset(uint16_t id, const WSTRING& name);
    bool GetExportedAssetName(uint16_t id, WSTRING& name) const;
    void InitForExport();

    CSwfTag* GetDefinedTag(uint16_t id) const;
    // Null forgets the id's definition.
    void SetDefinedTag(uint16_t id, CSwfTag* tag);
    CSwfTag* GetNamedTag(const WSTRING& name) const;

    uint32_t GetLength() const { return m_length; }
    uint16_t GetFrameCount() const { return m_frameCount; }
    int GetFrameRate() const { return m_frameRate; }
    const SRECT& GetFrameRect() const { return m_frameRect; }
    const FArray<CSwfTag*>& GetTags() const { return m_tags; }
    uint8_t* GetBuffer() const { return m_buffer.get(); }
    CSwfTag* GetJPEGTables() const { return m_jpegTables; }

    void SetHeader(const SRECT& frame, int frameRate, uint16_t frameCount) {
        m_frameRect = frame;
        m_frameRate = frameRate;
        m_frameCount = frameCount;
    }

private:
    CSwf(uint32_t length, std::unique_ptr<uint8_t[]> buffer);

    uint32_t m_length;
    uint16_t m_frameCount = 0;
    int m_frameRate = 0;
    SRECT m_frameRect{};
    FMap<uint16_t, uint16_t, WSTRING, const WSTRING&> m_exportedNames;
    FMap<WSTRING, const WSTRING&, CSwfTag*, CSwfTag*> m_namedTags;
    FMap<uint16_t, uint16_t, CSwfTag*, CSwfTag*> m_definedTags;
    FArray<CSwfTag*> m_tags;
    std::unique_ptr<uint8_t[]> m_buffer;
    CSwfTag* m_jpegTables = nullptr;
};
