#pragma once

#include <QString>

#include <array>

// One chapter: the contents line that opens it, its file and whether it offers search.
struct TChapterEntry {
  QString Title;     // equal, code unit for code unit, to the chapter's contents line
  QString FileName;  // relative to the working directory, folder and name split by a backslash
  bool SearchEnabled;
};

inline constexpr int kChapterCount = 25;

// The chapters in the order a title is looked up.
const std::array<TChapterEntry, kChapterCount>& ChapterCatalogue();

// Loaded and discarded before anything else on every click in the contents.
QString PrimingFile();
