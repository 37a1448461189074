#pragma once

// The framework's own 30 pane classes (scroller to tree-label editor), registered by the run
// loop's initialisation.
void RegisterFrameworkPaneClasses();
// The program's custom controls, registered by the application's InitInstance (after the
// framework's, so a later registration of the same identifier wins).
void RegisterClassesForOrvex();
