#pragma once

#include <cstdint>

// The bounds on what one metafile may make the player do. Each stops a damaged or
// hostile picture from costing more than the drawing of its frame should.

// Records played, at most: a file of millions of tiny records would otherwise
// hold the window for seconds on every repaint.
inline constexpr std::int64_t kMaxMetafileRecords = 500'000;
// Points drawn in all, over every record: a few records each claiming the most
// points would otherwise make as much work as millions of records.
inline constexpr std::int64_t kMaxMetafilePoints = 4'000'000;
// Points in one poly record (and in one path): bounds the memory one record asks for.
inline constexpr std::int64_t kMaxPolyPoints = 1'000'000;
// Polygons in one poly-polygon record.
inline constexpr std::int64_t kMaxPolygons = 65'536;
// Slots of the object table: a header claiming four billion handles would
// otherwise allocate them.
inline constexpr std::int64_t kMaxObjects = 65'536;
// Saved states on the SaveDC stack: each holds a copy of the whole state.
inline constexpr std::int64_t kMaxSavedStates = 256;
// Pixels of one bitmap: a header claiming 60000 x 60000 would ask for gigabytes.
inline constexpr std::int64_t kMaxBitmapPixels = 16'000'000;
// Characters of one text record, each a glyph drawn.
inline constexpr std::int64_t kMaxTextChars = 8'192;
// A font's height in device pixels; larger glyphs are drawn as outlines, each at
// the cost of a picture.
inline constexpr double kMaxFontPixels = 2'000;
// Rectangles of the clip region: excluded rectangles split it, and a region of
// thousands of pieces makes every later drawing slow.
inline constexpr int kMaxClipRects = 1'024;
// Coordinates past this, in device pixels, are no drawing anyone sees: the
// rasteriser's fixed-point arithmetic would overflow on them.
inline constexpr double kMaxDeviceCoordinate = 1'000'000;
