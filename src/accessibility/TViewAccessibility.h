#pragma once

class TRichView;

// Makes the view heard by assistive technology: registers its interfaces with Qt's
// accessibility (once per process) and tells a screen reader what changes in the view,
// its text, caret and selection, and the cell the caret moves into.
void InstallViewAccessibility(TRichView& view);
