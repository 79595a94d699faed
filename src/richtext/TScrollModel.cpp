/*
 * Keeps the top of a scrolled view as a block and an offset into it, and turns moves by pixels,
 * lines or scroll bar into a new top. These moves end in SetTop, which holds the top within the
 * end of the text. Heights are asked of the geometry block by block and only as far as a question
 * needs, so distant blocks are left alone. The end position is kept once found, and Relaid must be
 * called when heights change, or the old end goes on limiting the top.
 */
#include "richtext/TScrollModel.h"

#include <algorithm>

void TScrollModel::Reset(TScrollGeometry* geometry) {
  FGeometry = geometry;
  FTop = TPos{};
  FEnd.reset();
  FAtEndStep = false;
}

TScrollModel::TPos TScrollModel::PosWithPointAt(std::size_t block, qreal y, qreal viewY) {
  if (y >= viewY) return TPos{block, y - viewY};
  // Walks up until enough height lies above the point. For y 30 in block 5, viewY 100 and heights
  // 40 and 50 for blocks 4 and 3, the sum goes 30, 70, 120, giving block 3 with offset 20. If the
  // blocks run out first, the top is the start of the text.
  qreal above = y;
  while (block > 0) {
    --block;
    above += FGeometry->Height(block);
    if (above >= viewY) return TPos{block, above - viewY};
  }
  return TPos{};
}

bool TScrollModel::ReachesEnd(TPos pos) {
  const std::size_t count = FGeometry->Count();
  const qreal viewHeight = FGeometry->ViewHeight();
  qreal y = -pos.Offset;
  for (std::size_t b = pos.Block; b < count; ++b) {
    y += FGeometry->Height(b);
    if (y >= viewHeight) return false;
  }
  return true;
}

TScrollModel::TPos TScrollModel::EndPos() {
  if (!FEnd) {
    // Needs at least one block, or the subtraction wraps round.
    const std::size_t last = FGeometry->Count() - 1;
    FEnd = PosWithBottomAt(last, FGeometry->Height(last));
  }
  return *FEnd;
}

std::size_t TScrollModel::BarMaximum() const {
  // An end at block 40 with offset 12 gives 41, and with offset 0 gives 40.
  return FEnd ? FEnd->Block + (FEnd->Offset > 0 ? 1 : 0) : FGeometry->Count() - 1;
}

void TScrollModel::SetTop(TPos pos) {
  pos.Offset = std::max(0.0, pos.Offset);
  FAtEndStep = false;
  // Only a top from which the text ends within the view can be past the end; finding
  // that lays out no more than is shown from there.
  if (FEnd || ReachesEnd(pos)) {
    const TPos end = EndPos();
    if (pos.Block > end.Block || (pos.Block == end.Block && pos.Offset > end.Offset)) pos = end;
    // A remainder at the very end shows as one step past the end block.
    FAtEndStep = end.Offset > 0 && pos.Block == end.Block && pos.Offset == end.Offset;
  }
  FTop = pos;
}

bool TScrollModel::SetBarValue(std::size_t value) {
  if (FEnd && value > FEnd->Block) SetTop(*FEnd);
  else if (value != FTop.Block) SetTop(TPos{value, 0});
  else return false;
  return true;
}

void TScrollModel::ScrollByPixels(qreal dy) {
  TPos pos = FTop;
  pos.Offset += dy;
  const std::size_t count = FGeometry->Count();
  // From block 2 at offset 10, a move of -30 leaves -20; adding a height of 50 for block 1 gives
  // offset 30 there. What is still negative at block 0 is cut off by SetTop.
  while (pos.Offset < 0 && pos.Block > 0) {
    --pos.Block;
    pos.Offset += FGeometry->Height(pos.Block);
  }
  while (pos.Offset > 0 && pos.Block + 1 < count) {
    const qreal height = FGeometry->Height(pos.Block);
    if (pos.Offset < height) break;
    pos.Offset -= height;
    ++pos.Block;
  }
  SetTop(pos);
}

void TScrollModel::ScrollByLines(int lines) {
  TPos pos = FTop;
  const std::size_t count = FGeometry->Count();
  for (; lines > 0; --lines) {
    const std::vector<qreal> tops = FGeometry->LineTops(pos.Block);
    // The half pixel lets an offset a hair short of a line's top count as being on it; otherwise a
    // step could move by almost nothing.
    auto next = std::upper_bound(tops.begin(), tops.end(), pos.Offset + 0.5);
    if (next != tops.end()) pos.Offset = *next;
    else if (pos.Block + 1 < count) pos = TPos{pos.Block + 1, 0};
    else break;
  }
  for (; lines < 0; ++lines) {
    const std::vector<qreal> tops = FGeometry->LineTops(pos.Block);
    auto above = std::lower_bound(tops.begin(), tops.end(), pos.Offset - 0.5);
    if (above != tops.begin()) pos.Offset = *(above - 1);
    else if (pos.Block > 0) pos = TPos{pos.Block - 1, FGeometry->LineTops(pos.Block - 1).back()};
    else break;
  }
  SetTop(pos);
}

std::optional<qreal> TScrollModel::BlockTop(std::size_t block) {
  if (block < FTop.Block) return std::nullopt;
  const qreal viewHeight = FGeometry->ViewHeight();
  qreal y = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < block; ++b) {
    y += FGeometry->Height(b);
    if (y > viewHeight) return std::nullopt;
  }
  return y;
}

std::pair<std::size_t, qreal> TScrollModel::BlockAtY(qreal y) {
  const std::size_t count = FGeometry->Count();
  qreal top = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < count; ++b) {
    const qreal height = FGeometry->Height(b);
    // The last block takes any y below the text, so the return after the loop is reached only when
    // the loop has no block to visit.
    if (y < top + height || b + 1 == count) return {b, top};
    top += height;
  }
  return {count - 1, top};
}
