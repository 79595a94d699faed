#pragma once

// The one form in which every benchmark program reports, and the one form
// bench/run reads: one table row per figure on standard output,
//   figure <TAB> value <TAB> unit
// the value a number, with ">" before it when it is only a lower bound.
// Whatever else a program has to say goes to standard error.

#include <cstdio>

inline void PrintFigure(const char* figure, double value, const char* unit, bool atLeast = false) {
  std::printf("%s\t%s%.9g\t%s\n", figure, atLeast ? ">" : "", value, unit);
}
