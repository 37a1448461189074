#include "platform/toolbox/theme/ThemeText.h"
#include "platform/toolbox/text/FontFamilies.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int16_t kDefaultPixels = 12;

std::string ToUTF8(std::u16string_view text) {
    if (text.empty())
        return {};
    std::string utf8(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    utf8.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return utf8;
}

bool IsLineEnd(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == u'\u2028' || unit == u'\u2029';
}

// The units of a line that show: without the break that ends it.
std::u16string_view Visible(std::u16string_view text, const ThemeTextLine& line) {
    std::u16string_view shown = text.substr(line.start, line.count);
    while (!shown.empty() && IsLineEnd(shown.back()))
        shown.remove_suffix(1);
    return shown;
}

// Trailing spaces hang past the edge, as everywhere in text layout.
double FitWidth(cairo_scaled_font_t* font, std::u16string_view text) {
    while (!text.empty() && (text.back() == u' ' || IsLineEnd(text.back())))
        text.remove_suffix(1);
    return MeasureThemeText(font, text);
}

struct FontMetrics {
    int ascent;
    int descent;
};

FontMetrics MetricsOf(cairo_scaled_font_t* font) {
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(font, &extents);
    return {static_cast<int>(std::lround(extents.ascent)), static_cast<int>(std::lround(extents.descent))};
}

int16_t Clamp16(double value) {
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

struct ScaledFontRelease {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
using ScaledFont = std::unique_ptr<cairo_scaled_font_t, ScaledFontRelease>;

} // namespace

cairo_scaled_font_t* CreateThemeScaledFont(ThemeFontID font, CGrafPtr port) {
    const bool portFont = font == kThemeCurrentPortFont && port != nullptr;
    const FMFontFamily family = portFont ? port->txFont : kSystemFontFamily;
    const int16_t style = portFont ? static_cast<int16_t>(port->txFace & 3) : 0;
    const int16_t pixels = portFont && port->txSize > 0 ? port->txSize : kDefaultPixels;
    // Finding a face goes through fontconfig: keep every font made, a few per run.
    static std::map<std::tuple<FMFontFamily, int16_t, int16_t>, cairo_scaled_font_t*> cache;
    cairo_scaled_font_t*& cached = cache[{family, style, pixels}];
    if (cached == nullptr) {
        cairo_font_face_t* face = CreateCairoFontFace(family, style);
        cairo_matrix_t size;
        cairo_matrix_t identity;
        cairo_matrix_init_scale(&size, pixels, pixels);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cached = cairo_scaled_font_create(face, &size, &identity, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
    }
    return cairo_scaled_font_reference(cached);
}

double MeasureThemeText(cairo_scaled_font_t* font, std::u16string_view text) {
    const std::string utf8 = ToUTF8(text);
    if (utf8.empty() || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return 0;
    cairo_text_extents_t extents{};
    cairo_scaled_font_text_extents(font, utf8.c_str(), &extents);
    return extents.x_advance;
}

std::vector<ThemeTextLine> BreakThemeTextLines(cairo_scaled_font_t* font, std::u16string_view text,
                                               double width) {
    std::vector<ThemeTextLine> lines;
    if (text.empty())
        return lines;
    if (width <= 0) {
        // Without wrapping only the line ends break; "\r\n" is one break.
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!IsLineEnd(text[i]))
                continue;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.push_back({start, i + 1 - start});
            start = i + 1;
        }
        if (start < text.size())
            lines.push_back({start, text.size() - start});
        return lines;
    }
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* breaker = ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(text.data()),
                                        static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        lines.push_back({0, text.size()});
        return lines;
    }
    size_t lineStart = 0;
    size_t lastFit = 0;
    for (int32_t boundary = ubrk_next(breaker); boundary != UBRK_DONE; boundary = ubrk_next(breaker)) {
        const auto end = static_cast<size_t>(boundary);
        if (width > 0 && lastFit > lineStart &&
            FitWidth(font, text.substr(lineStart, end - lineStart)) > width) {
            lines.push_back({lineStart, lastFit - lineStart});
            lineStart = lastFit;
        }
        const bool hard = ubrk_getRuleStatus(breaker) >= UBRK_LINE_HARD && IsLineEnd(text[end - 1]);
        if (hard) {
            lines.push_back({lineStart, end - lineStart});
            lineStart = end;
        }
        lastFit = end;
    }
    ubrk_close(breaker);
    if (lineStart < text.size())
        lines.push_back({lineStart, text.size() - lineStart});
    return lines;
}

OSStatus GetThemeTextDimensions(std::u16string_view text, ThemeFontID font, ThemeDrawState, bool wrapToWidth,
                                Point* ioBounds, int16_t* outBaseline) {
    if (ioBounds == nullptr)
        return paramErr;
    CGrafPtr port = nullptr;
    GetPort(&port);
    const ScaledFont scaled(CreateThemeScaledFont(font, port));
    const double wrapWidth = wrapToWidth ? ioBounds->h : 0;
    const FontMetrics metrics = MetricsOf(scaled.get());
    double widest = 0;
    const std::vector<ThemeTextLine> lines = BreakThemeTextLines(scaled.get(), text, wrapWidth);
    for (const ThemeTextLine& line : lines)
        widest = std::max(widest, MeasureThemeText(scaled.get(), Visible(text, line)));
    ioBounds->v = Clamp16(static_cast<double>(lines.size()) * (metrics.ascent + metrics.descent));
    ioBounds->h = Clamp16(std::ceil(widest));
    if (outBaseline != nullptr)
        *outBaseline = lines.empty() ? 0 : Clamp16(-metrics.descent);
    return 0;
}

OSStatus DrawThemeTextBox(std::u16string_view text, ThemeFontID font, ThemeDrawState, bool wrapToWidth,
                          const Rect* box, int16_t, void*) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (box == nullptr || port == nullptr || port->surface == nullptr)
        return paramErr;
    const ScaledFont scaled(CreateThemeScaledFont(font, port));
    const FontMetrics metrics = MetricsOf(scaled.get());
    const double wrapWidth = wrapToWidth ? box->right - box->left : 0;
    cairo_t* cr = cairo_create(port->surface);
    cairo_rectangle(cr, box->left, box->top, box->right - box->left, box->bottom - box->top);
    cairo_clip(cr);
    cairo_set_scaled_font(cr, scaled.get());
    cairo_set_source_rgb(cr, port->rgbFgColor.red / 65535.0, port->rgbFgColor.green / 65535.0,
                         port->rgbFgColor.blue / 65535.0);
    double baseline = box->top + metrics.ascent;
    for (const ThemeTextLine& line : BreakThemeTextLines(scaled.get(), text, wrapWidth)) {
        const std::string utf8 = ToUTF8(Visible(text, line));
        cairo_move_to(cr, box->left, baseline);
        cairo_show_text(cr, utf8.c_str());
        baseline += metrics.ascent + metrics.descent;
    }
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(port->surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : paramErr;
}
