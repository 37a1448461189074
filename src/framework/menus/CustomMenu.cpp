#include "framework/menus/CustomMenu.h"

#include "framework/dialogs/CComboBox.h"
#include "framework/dialogs/CComboBoxImpl.h"
#include "framework/drawing/CDC.h"
#include "platform/toolbox/qd/GDevices.h"
#include "platform/toolbox/theme/ThemeText.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int16_t kMenuItemTextSize = 14; // [pixels] the theme's menu item font

int16_t Clamp16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

bool PtInRect(Point pt, const Rect& r) {
    return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

bool SectRect(const Rect& a, const Rect& b, Rect* out) {
    *out = Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
    return out->bottom > out->top && out->right > out->left;
}

Rect MainScreenRect() {
    GDHandle main = GetMainDevice();
    return main == nullptr ? Rect{0, 0, 0, 0} : main->gdRect;
}

// Keeps the current port's text settings across a change for measuring or drawing.
class StPortTextState {
public:
    StPortTextState() {
        GetPort(&m_port);
        if (m_port != nullptr) {
            m_font = m_port->txFont;
            m_face = m_port->txFace;
            m_size = m_port->txSize;
        }
    }
    ~StPortTextState() {
        if (m_port != nullptr) {
            m_port->txFont = m_font;
            m_port->txFace = m_face;
            m_port->txSize = m_size;
        }
    }
    StPortTextState(const StPortTextState&) = delete;
    StPortTextState& operator=(const StPortTextState&) = delete;

private:
    CGrafPtr m_port = nullptr;
    int16_t m_font = 0;
    int16_t m_face = 0;
    int16_t m_size = 0;
};

// [pixels] the widest character of the current port's font.
int16_t WidestCharacter() {
    CGrafPtr port = nullptr;
    GetPort(&port);
    cairo_scaled_font_t* font = CreateThemeScaledFont(kThemeCurrentPortFont, port);
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(font, &extents);
    cairo_scaled_font_destroy(font);
    return Clamp16(std::lround(extents.max_x_advance));
}

} // namespace

CustomMenu::CustomMenu(MenuRef menu) : m_measureCache(10), m_menu(menu) {
    if (m_menu != nullptr)
        StuffSelfIntoMenuHandle();
}

CustomMenu::~CustomMenu() {
    if (m_bOwnsMenu != 0 && m_menu != nullptr)
        DisposeMenu(m_menu);
}

bool CustomMenu::StuffSelfIntoMenuHandle() {
    const CustomMenu* self = this;
    return SetMenuItemProperty(m_menu, 0, kPropertyCreator, kPropertyTag, sizeof self, &self) == noErr;
}

void CustomMenu::DefaultMDEFProc(CComboBoxImpl* comboBox, CustomMenu* menu, int16_t message, MenuRef,
                                 Rect* menuRect, Point hitPt, void* whichItem) {
    if (menu == nullptr)
        return;
    // Drawing meant for the menu never goes into the combo box's own window.
    CGrafPtr current = nullptr;
    GetPort(&current);
    if (comboBox != nullptr && current != nullptr && current == comboBox->GetPort())
        return;
    // Only the size and theme-savvy messages come without a rectangle and an item record.
    const bool complete = menuRect != nullptr && whichItem != nullptr;
    switch (message) {
    case kMenuDrawMsg: {
        if (!complete)
            return;
        auto* data = static_cast<MDEFDrawData*>(whichItem);
        const Point size = menu->CalcMenuSize();
        data->trackingData.virtualMenuBottom = data->trackingData.virtualMenuTop + size.v;
        menu->m_tracking = data->trackingData;
        menu->HandleDrawMessage(*menuRect, data->context);
        break;
    }
    case kMenuSizeMsg:
        menu->HandleSizeMessage();
        break;
    case kMenuPopUpMsg: {
        if (!complete)
            return;
        menu->m_measureCache.RemoveAll();
        auto* item = static_cast<int16_t*>(whichItem);
        menu->HandlePopupMessage(hitPt, *item, *menuRect);
        *item = Clamp16(menu->m_tracking.virtualMenuTop);
        break;
    }
    case kMenuThemeSavvyMsg:
        if (whichItem != nullptr)
            *static_cast<int16_t*>(whichItem) = menu->HandleThemeSavvyMessage();
        break;
    case kMenuFindItemMsg: {
        if (!complete)
            return;
        auto* tracking = static_cast<MenuTrackingData*>(whichItem);
        tracking->itemSelected = menu->HandleChooseMessage(*menuRect, hitPt, tracking->itemSelected);
        break;
    }
    case kMenuHiliteItemMsg: {
        if (whichItem == nullptr)
            return;
        const auto* items = static_cast<const MDEFHiliteItemData*>(whichItem);
        menu->HandleHiliteMessage(items->previousItem, items->newItem);
        break;
    }
    default:
        break;
    }
}

void CustomMenu::MenuItemDrawingProc(const Rect* bounds, int16_t depth, bool isColorDevice, void* userData) {
    auto* info = static_cast<CustomMenuDrawingInfo*>(userData);
    if (info != nullptr && info->m_pMenu != nullptr)
        info->m_pMenu->DrawMenuItem(bounds, depth, isColorDevice, info);
}

int16_t CustomMenu::ItemCount() {
    return int16_t(std::min<int>(CountMenuItems(m_menu), INT16_MAX));
}

bool CustomMenu::IsValidItem(int16_t item) {
    return m_menu != nullptr && m_pComboBox != nullptr && item >= 1 && item <= m_pComboBox->GetCount();
}

void CustomMenu::SetPortTextAttributesForMenu() {
    TextFont(0);
    TextFace(0);
    TextSize(kMenuItemTextSize);
}

void CustomMenu::DoMeasureItem(tagMEASUREITEMSTRUCT* measure, CComboBox* owner) {
    if (measure == nullptr || owner == nullptr)
        return;
    tagMEASUREITEMSTRUCT cached;
    if (m_measureCache.Lookup(measure->itemID, cached)) {
        *measure = cached;
        return;
    }
    owner->MeasureItem(measure);
    m_measureCache[measure->itemID] = *measure;
}

Point CustomMenu::CalcMenuItemThemeExtraSize(int16_t item) {
    int16_t height = 0;
    int16_t width = 0;
    GetThemeMenuItemExtra(GetThemeMenuItemType(item), &height, &width);
    return Point{height, width};
}

tagMEASUREITEMSTRUCT CustomMenu::MeasureOwnerItem(int16_t item) {
    tagMEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = UINT(m_pComboBox->GetDlgCtrlID());
    measure.itemID = UINT(item - 1);
    measure.itemData = m_pComboBox->GetItemData(item - 1);
    DoMeasureItem(&measure, m_pComboBox->GetOwnerWnd());
    return measure;
}

int16_t CustomMenu::CalcMenuItemHeight(int16_t item) {
    if (!IsValidItem(item))
        return 0;
    return Clamp16(int64_t(MeasureOwnerItem(item).itemHeight) + CalcMenuItemThemeExtraSize(item).v);
}

int16_t CustomMenu::CalcMenuItemWidth(int16_t item) {
    if (!IsValidItem(item))
        return 0;
    int64_t width = 0;
    {
        StPortTextState saved;
        SetPortTextAttributesForMenu();
        const int16_t widest = WidestCharacter();
        if ((GetMenuAttributes(m_menu) & kMenuAttrExcludesMarkColumn) == 0)
            width += widest;
        width += int64_t(MeasureOwnerItem(item).itemWidth) + widest;
    }
    return Clamp16(width + CalcMenuItemThemeExtraSize(item).h);
}

Point CustomMenu::CalcMenuItemSize(int16_t item) {
    return Point{CalcMenuItemHeight(item), CalcMenuItemWidth(item)};
}

Point CustomMenu::CalcMenuSize() {
    int64_t height = 0;
    int16_t width = 0;
    for (int16_t item = 1; item <= ItemCount(); ++item) {
        const Point size = CalcMenuItemSize(item);
        height += size.v;
        width = std::max(width, size.h);
    }
    return Point{Clamp16(height), width};
}

int16_t CustomMenu::CalcMarkColumnWidth() {
    if ((GetMenuAttributes(m_menu) & kMenuAttrExcludesMarkColumn) != 0)
        return 0;
    int32_t width = 0;
    GetThemeMetric(kThemeMetricMenuMarkColumnWidth, &width);
    return Clamp16(width);
}

int32_t CustomMenu::CalcSizeOfMenuItemsAbove(int16_t item) {
    int32_t height = 0;
    for (int16_t i = 1; i < item && i <= ItemCount(); ++i)
        height += CalcMenuItemHeight(i);
    return height;
}

Rect CustomMenu::CalcLocalMenuItemRect(int16_t item) {
    if (m_menu == nullptr)
        return Rect{0, 0, 0, 0};
    const int32_t top = CalcSizeOfMenuItemsAbove(item);
    return Rect{Clamp16(top), 0, Clamp16(int64_t(top) + CalcMenuItemHeight(item)), GetMenuWidth(m_menu)};
}

Rect CustomMenu::CalcGlobalMenuItemRect(int16_t item) {
    const Rect local = CalcLocalMenuItemRect(item);
    const int64_t dv = m_tracking.virtualMenuTop;
    return Rect{Clamp16(local.top + dv), Clamp16(int64_t(local.left) + m_menuRect.left),
                Clamp16(local.bottom + dv), Clamp16(int64_t(local.right) + m_menuRect.left)};
}

ThemeMenuItemType CustomMenu::GetThemeMenuItemType(int16_t item) {
    if (m_menu == nullptr)
        return 0;
    ThemeMenuItemType type = GetMenuItemHierarchicalID(m_menu, uint16_t(item)) != 0
                                 ? kThemeMenuItemHierarchical
                                 : kThemeMenuItemPlain;
    if (item == 1)
        type |= kThemeMenuItemAtTop;
    if (item == ItemCount())
        type |= kThemeMenuItemAtBottom;
    uint8_t iconType = kMenuNoIcon;
    if (GetMenuItemIconHandle(m_menu, uint16_t(item), &iconType, nullptr) == noErr && iconType != kMenuNoIcon)
        type |= kThemeMenuItemHasIcon;
    return type;
}

bool CustomMenu::CanMenuScrollUp() {
    return m_tracking.virtualMenuTop < m_menuRect.top;
}

bool CustomMenu::CanMenuScrollDown() {
    return m_tracking.virtualMenuBottom > m_menuRect.bottom;
}

bool CustomMenu::IsMouseInScrollUp(Point pt) {
    return CanMenuScrollUp() &&
           PtInRect(pt, Rect{m_menuRect.top, m_menuRect.left, Clamp16(m_menuRect.top + kScrollZoneHeight),
                             m_menuRect.right});
}

bool CustomMenu::IsMouseInScrollDown(Point pt) {
    return CanMenuScrollDown() && PtInRect(pt, Rect{Clamp16(m_menuRect.bottom - kScrollZoneHeight),
                                                    m_menuRect.left, m_menuRect.bottom, m_menuRect.right});
}

bool CustomMenu::IsMouseInMenuItem(Point pt, int16_t item) {
    return PtInRect(pt, CalcGlobalMenuItemRect(item));
}

int16_t CustomMenu::FindItemUnderMouse(Point pt) {
    if (!PtInRect(pt, m_menuRect))
        return 0;
    for (int16_t item = 1; item <= ItemCount(); ++item)
        if (IsMouseInMenuItem(pt, item))
            return item;
    return 0;
}

Rect CustomMenu::ItemArea() {
    Rect area = m_menuRect;
    if (CanMenuScrollUp())
        area.top = Clamp16(area.top + kScrollZoneHeight);
    if (CanMenuScrollDown())
        area.bottom = Clamp16(area.bottom - kScrollZoneHeight);
    return area;
}

void CustomMenu::HandleFindItemMessage(const Rect& rect, Point pt, MenuTrackingData* tracking) {
    m_menuRect = rect;
    const int16_t item = FindItemUnderMouse(pt);
    m_tracking.itemUnderMouse = item;
    if (IsMouseInScrollUp(pt) || IsMouseInScrollDown(pt))
        ScrollMenu(pt);
    m_tracking.itemSelected = IsMenuItemEnabled(item) ? item : 0;
    m_tracking.itemRect = CalcGlobalMenuItemRect(item);
    if (tracking != nullptr)
        *tracking = m_tracking;
}

int16_t CustomMenu::HandleChooseMessage(const Rect& rect, Point pt, int16_t current) {
    HandleFindItemMessage(rect, pt, nullptr);
    const int16_t selected = m_tracking.itemSelected;
    // The arrow zones scroll; they never change the selection.
    if (selected == current || IsMouseInScrollUp(pt) || IsMouseInScrollDown(pt))
        return current;
    if (current != 0)
        RefreshMenuItem(current, false);
    if (selected == 0)
        return 0;
    if (IsMenuItemEnabled(selected))
        RefreshMenuItem(selected, true);
    return selected;
}

void CustomMenu::HandleHiliteMessage(int16_t previousItem, int16_t newItem) {
    if (previousItem != 0)
        RefreshMenuItem(previousItem, false);
    if (IsMenuItemEnabled(newItem))
        RefreshMenuItem(newItem, true);
}

void CustomMenu::HandlePopupMessage(Point pt, int16_t& item, Rect& rect) {
    if (m_menu == nullptr)
        return;
    const Point size = CalcMenuSize();
    const Rect screen = MainScreenRect();
    const int32_t minTop = screen.top + kScreenMargin;
    const int32_t maxBottom = screen.bottom - kScreenMargin;

    int32_t left = pt.h;
    int32_t right = left + size.h;
    int32_t top = pt.v - CalcSizeOfMenuItemsAbove(item);
    int32_t bottom = top + size.v;
    // Too low for the screen: the whole list goes above the click, clear of it, when it fits
    // there; a list that does not is left at the click and cut to the screen below.
    if (bottom > maxBottom) {
        const int32_t dv = pt.v - kAboveClickGap - bottom;
        if (top + dv >= minTop) {
            top += dv;
            bottom += dv;
        }
    }
    m_tracking.virtualMenuTop = top;
    m_tracking.virtualMenuBottom = bottom;

    Rect desk{0, 0, 0, 0};
    GetScreenPortBounds(&desk);
    if (left <= desk.left + kScreenMargin) {
        right += desk.left + kScreenMargin - left;
        left = desk.left + kScreenMargin;
    }
    if (right >= desk.right - kScreenMargin) {
        left -= right - (desk.right - kScreenMargin);
        right = desk.right - kScreenMargin;
    }

    // What sticks out of the screen is cut off by whole items and reached by scrolling.
    int16_t reached = 1;
    while (top < minTop && reached <= ItemCount()) {
        top += CalcMenuItemHeight(reached);
        ++reached;
    }
    item = reached;
    for (int16_t last = ItemCount(); bottom > maxBottom && last >= 1; --last) {
        const int16_t height = CalcMenuItemHeight(last);
        bottom -= height;
        if (top - height > minTop)
            top -= height;
    }
    // A menu that grew upwards past its first item takes the items with it, so that no empty
    // band shows above them.
    if (m_tracking.virtualMenuTop > top) {
        const int32_t dv = top - m_tracking.virtualMenuTop;
        m_tracking.virtualMenuTop += dv;
        m_tracking.virtualMenuBottom += dv;
    }
    m_menuRect = Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
    rect = m_menuRect;
}

void CustomMenu::HandleSizeMessage() {
    const Point size = CalcMenuSize();
    const Rect screen = MainScreenRect();
    const int32_t room = screen.bottom - screen.top - GetMBarHeight() - 6;
    SetMenuHeight(m_menu, Clamp16(std::min<int32_t>(size.v, room)));
    SetMenuWidth(m_menu, size.h);
}

void CustomMenu::ScrollMenu(Point pt) {
    m_bScrolling = 1;
    const bool couldScrollUp = CanMenuScrollUp();
    const bool couldScrollDown = CanMenuScrollDown();
    const int32_t menuHeight = CalcMenuSize().v;
    bool redrawAll = false;
    if (IsMouseInScrollUp(pt)) {
        const int16_t under = m_tracking.itemUnderMouse;
        if (under <= 1) {
            m_tracking.virtualMenuTop = m_menuRect.top;
            m_tracking.virtualMenuBottom = m_menuRect.top + menuHeight;
            redrawAll = true;
        } else {
            const int32_t delta = m_menuRect.top - CalcGlobalMenuItemRect(under).top + kScrollZoneHeight;
            ScrollMenuBits(delta);
            m_tracking.virtualMenuTop += delta;
            m_tracking.virtualMenuBottom += delta;
            RefreshMenuItem(under, false);
            RefreshMenuItem(int16_t(under + 1), false);
        }
    } else if (IsMouseInScrollDown(pt)) {
        const int16_t under = m_tracking.itemUnderMouse;
        if (under == 0 || under >= ItemCount()) {
            m_tracking.virtualMenuBottom = m_menuRect.bottom;
            m_tracking.virtualMenuTop = m_menuRect.bottom - menuHeight;
            redrawAll = true;
        } else {
            const int32_t delta =
                m_menuRect.bottom - CalcGlobalMenuItemRect(under).bottom - kScrollZoneHeight;
            ScrollMenuBits(delta);
            m_tracking.virtualMenuTop += delta;
            m_tracking.virtualMenuBottom += delta;
            RefreshMenuItem(int16_t(under - 1), false);
            RefreshMenuItem(under, false);
        }
    }
    if (redrawAll || couldScrollUp != CanMenuScrollUp() || couldScrollDown != CanMenuScrollDown()) {
        DrawThemeMenuBackground(&m_menuRect, kThemeMenuTypePopUp);
        RefreshMenuRect(m_menuRect);
    }
    m_bScrolling = 0;
}

void CustomMenu::ScrollMenuBits(int32_t delta) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    const Rect area = ItemArea();
    if (port == nullptr || port->surface == nullptr || delta == 0 || area.bottom <= area.top)
        return;
    cairo_surface_flush(port->surface);
    cairo_surface_t* copy = cairo_surface_create_similar_image(
        port->surface, CAIRO_FORMAT_ARGB32, area.right - area.left, area.bottom - area.top);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, port->surface, -area.left, -area.top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(port->surface);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, area.left, area.top + delta);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    cairo_surface_mark_dirty(port->surface);
}

void CustomMenu::HandleDrawMessage(const Rect& rect, void*) {
    DrawThemeMenuBackground(&rect, kThemeMenuTypePullDown);
    RefreshMenuRect(rect);
}

void CustomMenu::RefreshMenuRect(const Rect& rect) {
    for (int16_t item = 1; item <= ItemCount(); ++item) {
        Rect overlap;
        if (SectRect(CalcGlobalMenuItemRect(item), rect, &overlap))
            RefreshMenuItem(item, false);
    }
    if (CanMenuScrollUp()) {
        const Rect zone{m_menuRect.top, m_menuRect.left, Clamp16(m_menuRect.top + kScrollZoneHeight),
                        m_menuRect.right};
        DrawThemeMenuItem(&m_menuRect, &zone, 0, 0, kThemeMenuActive, kThemeMenuItemScrollUpArrow, nullptr,
                          nullptr);
    }
    if (CanMenuScrollDown()) {
        const Rect zone{Clamp16(m_menuRect.bottom - kScrollZoneHeight), m_menuRect.left, m_menuRect.bottom,
                        m_menuRect.right};
        DrawThemeMenuItem(&m_menuRect, &zone, 0, 0, kThemeMenuActive, kThemeMenuItemScrollDownArrow, nullptr,
                          nullptr);
    }
}

void CustomMenu::RefreshMenuItem(int16_t item, bool hilite) {
    if (item < 1)
        return;
    const Rect itemRect = CalcGlobalMenuItemRect(item);
    m_nHilitedItem = hilite && m_bScrolling == 0 ? item : -1;
    if (IsMenuItemSeparator(item)) {
        DrawThemeMenuSeparator(&itemRect);
        return;
    }
    ThemeMenuState state = kThemeMenuActive;
    if (!IsMenuItemEnabled(item))
        state = kThemeMenuDisabled;
    else if (m_nHilitedItem == item)
        state = kThemeMenuSelected;
    // The theme clips to the rectangle it is given as the menu's: the items' part of it.
    Rect visible;
    const Rect area = ItemArea();
    if (!SectRect(itemRect, area, &visible))
        return;
    CustomMenuDrawingInfo info(this, item, false);
    DrawThemeMenuItem(&area, &itemRect, Clamp16(m_tracking.virtualMenuTop),
                      Clamp16(m_tracking.virtualMenuBottom), state, GetThemeMenuItemType(item),
                      &CustomMenu::MenuItemDrawingProc, &info);
}

void CustomMenu::DrawMenuItem(const Rect* bounds, int16_t, bool, CustomMenuDrawingInfo* info) {
    if (m_menu == nullptr || bounds == nullptr || info == nullptr)
        return;
    StPortTextState saved;
    const int16_t item = info->m_nItem;
    int32_t contentLeft = bounds->left;
    if (!info->m_bNoMarkColumn) {
        const int16_t column = CalcMarkColumnWidth();
        if (column > 0) {
            RGBColor previous;
            GetForeColor(&previous);
            const RGBColor mark =
                m_nHilitedItem == item ? RGBColor{0xFFFF, 0xFFFF, 0xFFFF} : RGBColor{0, 0, 0};
            RGBForeColor(&mark);
            DrawMarkColumnForItem(item, Rect{bounds->top, bounds->left, bounds->bottom,
                                             Clamp16(int32_t(bounds->left) + column)});
            RGBForeColor(&previous);
        }
        contentLeft += column;
    }
    CComboBox* owner = m_pComboBox == nullptr ? nullptr : m_pComboBox->GetOwnerWnd();
    if (owner == nullptr)
        return;
    CGrafPtr port = nullptr;
    GetPort(&port);
    CDC dc;
    dc.Init(port);
    const tagMEASUREITEMSTRUCT measure = MeasureOwnerItem(item);
    tagDRAWITEMSTRUCT draw;
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = measure.CtlID;
    draw.itemID = measure.itemID;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = m_nHilitedItem == item ? ODS_SELECTED : 0;
    draw.hDC = dc.GetSafeHdc();
    draw.rcItem =
        tagRECT{contentLeft, bounds->top, int32_t(int64_t(contentLeft) + measure.itemWidth), bounds->bottom};
    draw.itemData = measure.itemData;
    owner->DrawItem(&draw);
}

void CustomMenu::DrawMarkColumnForItem(int16_t item, const Rect& column) {
    if (item < 1)
        return;
    const uint16_t mark = GetItemMark(m_menu, uint16_t(item));
    if (mark == 0)
        return;
    CGrafPtr port = nullptr;
    GetPort(&port);
    cairo_scaled_font_t* font = CreateThemeScaledFont(kThemeCurrentPortFont, port);
    const std::u16string text(1, char16_t(mark == kCheckCharCode ? 0x2713 : mark));
    const int32_t charWidth = int32_t(std::lround(MeasureThemeText(font, text)));
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(font, &extents);
    cairo_scaled_font_destroy(font);
    const int32_t ascent = int32_t(std::lround(extents.ascent));
    const int32_t descent = int32_t(std::lround(extents.descent));
    const int32_t leading = std::max<int32_t>(0, int32_t(std::lround(extents.height)) - ascent - descent);
    const int32_t width = column.right - column.left;
    const int32_t height = column.bottom - column.top;
    const int32_t x = column.left + std::min(std::max(width - charWidth, 0), 5);
    const int32_t baseline = column.bottom - (height - (ascent + descent + leading)) / 2 - descent - leading;
    const Rect box{Clamp16(baseline - ascent), Clamp16(x), Clamp16(int64_t(baseline) + descent),
                   Clamp16(int64_t(x) + charWidth + 1)};
    DrawThemeTextBox(text, kThemeCurrentPortFont, kThemeStateActive, false, &box, teFlushLeft, nullptr);
}

bool CustomMenu::IsMenuEnabled() {
    return m_menu != nullptr && ::IsMenuItemEnabled(m_menu, 0);
}

bool CustomMenu::IsMenuItemSeparator(int16_t item) {
    if (m_menu == nullptr || item < 1)
        return false;
    const std::u16string text = GetMenuItemText(m_menu, uint16_t(item));
    uint8_t iconType = kMenuNoIcon;
    GetMenuItemIconHandle(m_menu, uint16_t(item), &iconType, nullptr);
    return !text.empty() && text[0] == u'-' && iconType == kMenuNoIcon &&
           GetMenuItemCommandKey(m_menu, uint16_t(item)) == 0;
}

bool CustomMenu::IsMenuItemEnabled(int16_t item) {
    if (m_menu == nullptr || item < 1 || IsMenuItemSeparator(item))
        return false;
    return ::IsMenuItemEnabled(m_menu, uint16_t(item));
}
