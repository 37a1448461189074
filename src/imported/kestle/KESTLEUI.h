#pragma once

// The theme layer's notion of whether the user interface is active: a modal dialog of the
// framework makes it inactive while it runs, so the panels stop answering.
void KESTLEUIChangeIsActive(int active);
int KESTLEUIIsActive();
