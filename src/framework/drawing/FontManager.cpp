#include "framework/drawing/FontManager.h"

#include "framework/drawing/CDC.h"
#include "platform/toolbox/text/FontFamilies.h"
#include "utility/strings/ibIntl.h"

#include <cstring>

namespace {

FontManager* sInstance = nullptr;

constexpr int kNumericBytes = 28; // the fields before the face name

std::u16string Lowered(const unsigned short* name) {
    std::u16string out;
    for (int i = 0; name != nullptr && name[i] != 0 && i < 256; ++i) {
        char16_t c = name[i];
        out += c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    return out;
}

// The numeric fields in their stored order, as the key bytes.
void NumericBytes(const tagLOGFONTW& f, uint8_t out[kNumericBytes]) {
    const int32_t longs[5] = {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight};
    std::memcpy(out, longs, 20);
    const uint8_t bytes[8] = {f.lfItalic,       f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                              f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
    std::memcpy(out + 20, bytes, 8);
}

void SetFace(tagLOGFONTW& f, const unsigned short* name) {
    int n = 0;
    for (; name != nullptr && name[n] != 0 && n < 255; ++n) {
        f.lfFaceName[n] = name[n];
    }
    f.lfFaceName[n] = 0;
}

} // namespace

size_t FontManager::LogFontHash::operator()(const tagLOGFONTW& f) const {
    uint8_t bytes[kNumericBytes];
    NumericBytes(f, bytes);
    uint32_t h = 0;
    for (uint8_t b : bytes) {
        h = h * 33 + b;
    }
    for (int i = 0; i < 256 && f.lfFaceName[i] != 0; ++i) {
        h = h * 33 + f.lfFaceName[i];
    }
    return h;
}

bool FontManager::LogFontEqual::operator()(const tagLOGFONTW& a, const tagLOGFONTW& b) const {
    uint8_t ba[kNumericBytes];
    uint8_t bb[kNumericBytes];
    NumericBytes(a, ba);
    NumericBytes(b, bb);
    if (std::memcmp(ba, bb, kNumericBytes) != 0) {
        return false;
    }
    for (int i = 0; i < 256; ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i]) {
            return false;
        }
        if (a.lfFaceName[i] == 0) {
            break;
        }
    }
    return true;
}

FontManager& FontManager::Instance() {
    if (sInstance == nullptr) {
        sInstance = new FontManager();
        sInstance->Initialize();
    }
    return *sInstance;
}

void FontManager::Shutdown() {
    delete sInstance;
    sInstance = nullptr;
}

FontManager::~FontManager() {
    Terminate();
}

void FontManager::Initialize() {
    if (m_initialized) {
        return;
    }
    m_logPixels = CDC::s_logicalDPI > 0 ? CDC::s_logicalDPI : 72;
    std::u16string name;
    for (int16_t family = 0; FMGetFontFamilyName(family, name); ++family) {
        if (name.empty() || name[0] == u'.') {
            continue;
        }
        auto desc = std::make_unique<FontDesc>();
        desc->m_name = CString(name.c_str());
        // fontconfig lists outline fonts: TrueType or OpenType.
        desc->m_kind = 4;
        desc->m_family = family;
        desc->m_font = family;
        AddItem(CString(Lowered(reinterpret_cast<const unsigned short*>(name.c_str())).c_str()),
                std::move(desc));
    }
    m_stock = {};
    for (int selector = 0; selector < kStockSelectors; ++selector) {
        auto* font = new CFont();
        font->Attach(GetFont(StockDescription(selector)));
        m_stock[size_t(selector)][0] = font;
    }
    m_initialized = true;
}

tagLOGFONTW FontManager::StockDescription(int selector) const {
    const int16_t script = ibIntl::IntlGetSystemScript();
    const bool roman = IntlIsRomanScript(script);
    int points = 9;
    const unsigned short* face = ibIntl::IntlGetAppFontName();
    switch (selector) {
    case 4:
    case 5:
    case 10:
        points = roman ? 10 : 9;
        break;
    case 3:
        if (roman) {
            points = 12;
            face = reinterpret_cast<const unsigned short*>(u"Times");
            break;
        }
        [[fallthrough]];
    case 2:
    case 9:
        points = ibIntl::IntlIsJapaneseSystem() ? 12 : 9;
        break;
    case 7:
    case 8:
        face = reinterpret_cast<const unsigned short*>(u"Monaco");
        break;
    default:
        break;
    }
    tagLOGFONTW f{};
    f.lfHeight = -(points * m_logPixels) / 72;
    f.lfWeight = 400;
    f.lfPitchAndFamily = 34;
    f.lfCharSet = BYTE(script);
    SetFace(f, face);
    return f;
}

void FontManager::Terminate() {
    if (!m_initialized) {
        return;
    }
    for (auto& variants : m_stock) {
        for (CFont*& font : variants) {
            if (font != nullptr) {
                font->Detach();
                delete font;
                font = nullptr;
            }
        }
    }
    for (auto& [description, font] : m_cache) {
        delete font;
    }
    m_cache.clear();
    for (auto& [name, desc] : m_names) {
        for (FontDesc* d = desc->m_next; d != nullptr;) {
            FontDesc* next = d->m_next;
            delete d;
            d = next;
        }
    }
    m_names.clear();
    m_initialized = false;
}

void FontManager::AddItem(const CString& lowerName, std::unique_ptr<FontDesc> desc) {
    std::u16string key(reinterpret_cast<const char16_t*>(lowerName.GetAsUniCharStr()),
                       size_t(lowerName.GetLength()));
    auto it = m_names.find(key);
    if (it == m_names.end()) {
        m_names.emplace(std::move(key), std::move(desc));
        return;
    }
    FontDesc* last = it->second.get();
    while (last->m_next != nullptr) {
        last = last->m_next;
    }
    last->m_next = desc.release();
}

const FontManager::FontDesc* FontManager::GetFontDescFromName(const unsigned short* name) const {
    auto it = m_names.find(Lowered(name));
    return it == m_names.end() ? nullptr : it->second.get();
}

const unsigned short* FontManager::GetFontName(const unsigned short* name) const {
    const FontDesc* desc = name != nullptr ? GetFontDescFromName(name) : nullptr;
    return desc != nullptr ? desc->m_name.GetAsUniCharStr() : nullptr;
}

CFont* FontManager::CreateFontIndirect(const tagLOGFONTW& description) {
    tagLOGFONTW copy = description;
    if (GetFontDescFromName(copy.lfFaceName) == nullptr) {
        SetFace(copy, ibIntl::IntlGetAppFontName());
    }
    copy.lfCharSet = 1;
    copy.lfOutPrecision = 0;
    auto* font = new CFont();
    if (!font->CreateFontIndirect(&copy)) {
        delete font;
        return nullptr;
    }
    return font;
}

void* FontManager::Find(const tagLOGFONTW& description) const {
    auto it = m_cache.find(description);
    return it == m_cache.end() ? nullptr : it->second->GetSafeHandle();
}

void* FontManager::FindOrCreate(const tagLOGFONTW& description) {
    if (void* handle = Find(description)) {
        return handle;
    }
    CFont* font = CreateFontIndirect(description);
    if (font == nullptr) {
        return nullptr;
    }
    m_cache.emplace(description, font);
    return font->GetSafeHandle();
}

void* FontManager::GetFont(const tagLOGFONTW& description) {
    void* handle = FindOrCreate(description);
    if (handle == nullptr && m_stock[0][0] != nullptr) {
        handle = m_stock[0][0]->GetSafeHandle();
    }
    return handle;
}

CFont* FontManager::GetStockFont(int selector, int flags) {
    if (selector < 0 || selector >= kStockSelectors || flags < 0 || flags >= kStockVariants) {
        return nullptr;
    }
    CFont*& variant = m_stock[size_t(selector)][size_t(flags)];
    if (variant != nullptr || m_stock[size_t(selector)][0] == nullptr) {
        return variant;
    }
    tagLOGFONTW f{};
    auto* base = static_cast<CFont*>(static_cast<CGdiObject*>(m_stock[size_t(selector)][0]->GetSafeHandle()));
    base->GetLogFont(&f);
    f.lfWeight = (flags & kBold) != 0 ? 700 : 400;
    f.lfItalic = (flags & kItalic) != 0;
    f.lfQuality = (flags & kQuality) != 0 ? 4 : 0;
    f.lfUnderline = (flags & kUnderline) != 0;
    variant = new CFont();
    variant->Attach(GetFont(f));
    return variant;
}

int FontManager::PointsToLFHeight(int points) const {
    return int(int64_t(points) * m_logPixels / 72);
}
