#include "platform/toolbox/text/FontFamilies.h"

#include "platform/toolbox/text/UTF8Text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's initialisation leaves one block unreachable for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

std::u16string Folded(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c - u'A' + u'a');
        }
    }
    return out;
}

struct FamilyTable {
    std::vector<std::u16string> names; // index = family number; [0] is the system font
};

const FamilyTable& Families() {
    static const FamilyTable table = [] {
        FamilyTable t;
        std::set<std::u16string> sorted;
        std::u16string systemName = u"Sans";
        if (FcInit()) {
            FcPattern* all = FcPatternCreate();
            FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
            if (FcFontSet* set = FcFontList(nullptr, all, os)) {
                for (int i = 0; i < set->nfont; ++i) {
                    FcChar8* family = nullptr;
                    // The first name is the family's own; the others are style-qualified aliases.
                    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
                        sorted.insert(FromUTF8(reinterpret_cast<const char*>(family)));
                    }
                }
                FcFontSetDestroy(set);
            }
            FcObjectSetDestroy(os);
            FcPatternDestroy(all);

            FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
            FcConfigSubstitute(nullptr, want, FcMatchPattern);
            FcDefaultSubstitute(want);
            FcResult result;
            if (FcPattern* match = FcFontMatch(nullptr, want, &result)) {
                FcChar8* family = nullptr;
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                    systemName = FromUTF8(reinterpret_cast<const char*>(family));
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(want);
        }
        t.names.push_back(systemName);
        t.names.insert(t.names.end(), sorted.begin(), sorted.end());
        // Family numbers are 16-bit.
        if (t.names.size() > 0x7FFF) {
            t.names.resize(0x7FFF);
        }
        return t;
    }();
    return table;
}

} // namespace

FMFontFamily FMGetFontFamilyFromName(std::u16string_view name) {
    const auto& names = Families().names;
    std::u16string folded = Folded(name);
    // Installed families first, so the system font's own family keeps its own number.
    for (size_t i = 1; i < names.size(); ++i) {
        if (Folded(names[i]) == folded) {
            return FMFontFamily(i);
        }
    }
    return Folded(names[0]) == folded ? kSystemFontFamily : kInvalidFontFamily;
}

bool FMGetFontFamilyName(FMFontFamily family, std::u16string& name) {
    const auto& names = Families().names;
    if (family < 0 || size_t(family) >= names.size()) {
        return false;
    }
    name = names[size_t(family)];
    return true;
}

cairo_font_face_t* CreateCairoFontFace(FMFontFamily family, int16_t style) {
    std::u16string name;
    if (!FMGetFontFamilyName(family, name)) {
        FMGetFontFamilyName(kSystemFontFamily, name);
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUTF8(name).c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & 2) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

namespace {

// The bold (1) and italic (2) bits of the style that a face of the family has of its own.
int16_t ProvidedStyle(const std::u16string& name, int16_t style) {
    int16_t provided = 0;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUTF8(name).c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, os)) {
        const bool wantBold = (style & 1) != 0;
        const bool wantItalic = (style & 2) != 0;
        for (int i = 0; i < set->nfont; ++i) {
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            const bool bold = weight >= FC_WEIGHT_BOLD;
            const bool italic = slant != FC_SLANT_ROMAN;
            // Only a face that matches the style in both respects counts.
            if (bold == wantBold && italic == wantItalic)
                provided = int16_t((bold ? 1 : 0) | (italic ? 2 : 0));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    return provided;
}

} // namespace

OSStatus ATSUFONDtoFontID(FMFontFamily family, int16_t style, ATSUFontID* font) {
    FMFont found = 0;
    if (FMGetFontFromFontFamilyInstance(family, style, &found, nullptr) != noErr)
        return kATSUInvalidFontErr;
    if (font != nullptr)
        *font = found;
    return noErr;
}

OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, int16_t style, FMFont* font,
                                         int16_t* intrinsicStyle) {
    std::u16string name;
    if (!FMGetFontFamilyName(family, name))
        return kFMInvalidFontFamilyErr;
    const int16_t provided = ProvidedStyle(name, style);
    if (font != nullptr)
        *font = uint32_t(uint16_t(family)) << 16 | uint16_t(provided);
    if (intrinsicStyle != nullptr)
        *intrinsicStyle = provided;
    return noErr;
}
