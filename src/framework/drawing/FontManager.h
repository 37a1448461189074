#pragma once

#include "framework/drawing/CFont.h"
#include "imported/coretypes/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// The process-wide cache of the framework's fonts: installed families by lower-case name, one
// shared CFont per distinct tagLOGFONTW, and 11 stock fonts in 16 style variants each.
class FontManager {
public:
    struct FontDesc {
        CString m_name; // as the system spells it
        uint8_t m_encoding = 0;
        int32_t m_kind = 2; // 4 for TrueType and OpenType families
        int16_t m_family = 0;
        int32_t m_font = 0;
        FontDesc* m_next = nullptr; // the next family with the same lower-case name
    };

    static constexpr int kStockSelectors = 11;
    static constexpr int kStockVariants = 16;
    // Variant bits.
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kQuality = 4;
    static constexpr int kUnderline = 8;

    static FontManager& Instance();
    static void Shutdown();
    ~FontManager();

    void Initialize();
    void Terminate();
    // Appends to the chain of the name when it has one.
    void AddItem(const CString& lowerName, std::unique_ptr<FontDesc> desc);
    const FontDesc* GetFontDescFromName(const unsigned short* name) const;
    const unsigned short* GetFontName(const unsigned short* name) const;

    // The handle of the cached font for the description, or null.
    void* Find(const tagLOGFONTW& description) const;
    void* FindOrCreate(const tagLOGFONTW& description);
    // FindOrCreate, or stock font (0, 0) when the font cannot be made.
    void* GetFont(const tagLOGFONTW& description);
    CFont* GetStockFont(int selector, int flags);
    int PointsToLFHeight(int points) const;
    size_t GetCachedFontCount() const { return m_cache.size(); }

private:
    struct LogFontHash {
        size_t operator()(const tagLOGFONTW& f) const;
    };
    struct LogFontEqual {
        bool operator()(const tagLOGFONTW& a, const tagLOGFONTW& b) const;
    };

    FontManager() = default;
    CFont* CreateFontIndirect(const tagLOGFONTW& description);
    tagLOGFONTW StockDescription(int selector) const;

    bool m_initialized = false;
    int32_t m_logPixels = 72;
    std::unordered_map<tagLOGFONTW, CFont*, LogFontHash, LogFontEqual> m_cache;
    std::unordered_map<std::u16string, std::unique_ptr<FontDesc>> m_names;
    std::array<std::array<CFont*, kStockVariants>, kStockSelectors> m_stock{};
};
