#pragma once

// Ctrl+C on a selection just within the limit for formatted flavours, against a
// copy of a plain paragraph of as many characters, and the memory the copy keeps.
int CopyFigures();
