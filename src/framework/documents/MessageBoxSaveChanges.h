#pragma once

class CFrameWnd;

// Attaches the save-changes sheet to the frame, in its closing or quitting form. The answer comes
// later to the document as command 1 (save), 7 (do not save) or 2 (cancel); the call itself
// answers 2. Without a frame nothing is shown.
int MessageBoxSaveChanges(CFrameWnd* frame, const unsigned short* documentName, bool quitting);
