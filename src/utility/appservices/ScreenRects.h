#pragma once

#include "framework/drawing/CRect.h"

// The clipboard and the usable screen area, in global screen pixels.

// Puts the text on the clipboard as UTF-16 ('utxt', no terminator); an empty text does nothing.
void PutStringOnClipboard(const unsigned short* text);
// The main screen's area for windows: without menu bar and Dock.
CRect GetScreenRect();
// The area spanning all screens; empty without screens.
CRect GetMultiScreenRect();
// The screen holding the largest part of the rectangle (the main one without its menu bar);
// (0, 0, width, height) of all screens when none does.
CRect GetMultiScreenRect(const CRect& rect);

class CWnd;

// Snaps a window rectangle being dragged, or stretched by the edge with the given code, onto
// the edges of the other windows and the screen; the rectangle is adjusted in place.
void CheckForSnap(CRect& rect, int edgeCode, CWnd* window, bool stretching);
// The snap handler's edge flags for a sizing edge code; 0 for codes that name no edge.
int SnapEdgesForEdgeCode(int edgeCode);
