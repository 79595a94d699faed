#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <vector>

// What a scroll model reads: the height of the view, and of each block it scrolls
// over and where that block's lines begin. The view gives them from its layouts; a
// test may give its own.
class TScrollGeometry {
public:
  virtual ~TScrollGeometry() = default;
  virtual qreal ViewHeight() = 0;
  virtual std::size_t Count() = 0;
  virtual qreal Height(std::size_t block) = 0;
  // The tops of the block's lines, the first at 0.
  virtual std::vector<qreal> LineTops(std::size_t block) = 0;
};

// Where the view stands over its blocks, as a plain text view scrolls: the top block
// and how far of it is above the view. The scroll bar counts blocks, so showing,
// paging and jumping to the end cost the same for ten rows or a million; where the
// last page begins is found only once the view comes near the end.
class TScrollModel {
public:
  struct TPos {
    std::size_t Block = 0;
    qreal Offset = 0;  // pixels of Block above the view's top
    bool operator==(const TPos&) const = default;
  };

  // Back to the top, over these blocks.
  void Reset(TScrollGeometry* geometry);
  // The blocks were laid out again, or the view's height changed: the end is found again.
  void Relaid() { FEnd.reset(); }

  TPos Top() const { return FTop; }
  // Moves the top there, no further than the end.
  void SetTop(TPos pos);
  // Keeps the top block where it is and scales its part above the view (a zoom).
  void ScaleOffset(qreal factor) { FTop.Offset *= factor; }
  void ScrollByPixels(qreal dy);
  void ScrollByLines(int lines);

  // The scroll bar: its value, and its greatest; until the end is known every block
  // may come to the top, and a last top block shown only in part takes one more step.
  std::size_t BarValue() const { return FTop.Block + (FAtEndStep ? 1 : 0); }
  std::size_t BarMaximum() const;
  // The bar was moved to value; returns whether the top moved with it.
  bool SetBarValue(std::size_t value);

  // The top at which the point y of block shows at viewY in the view.
  TPos PosWithPointAt(std::size_t block, qreal y, qreal viewY);
  // The top at which the point y of block shows at the view's bottom.
  TPos PosWithBottomAt(std::size_t block, qreal y) { return PosWithPointAt(block, y, FGeometry->ViewHeight()); }
  // Whether, with pos at the top, the text ends above the view's bottom.
  bool ReachesEnd(TPos pos);
  // The top at which the last block's bottom meets the view's bottom.
  TPos EndPos();
  bool EndKnown() const { return FEnd.has_value(); }

  // Where block's top is in the view, if it is at or below the top block and begins
  // above the view's bottom.
  std::optional<qreal> BlockTop(std::size_t block);
  // The block shown at y of the view (the last block below the text), and its top.
  std::pair<std::size_t, qreal> BlockAtY(qreal y);

private:
  TScrollGeometry* FGeometry = nullptr;
  TPos FTop;
  std::optional<TPos> FEnd;  // known until the layout or the view's height changes
  bool FAtEndStep = false;   // the top is the end, which ends in a remainder: the bar shows it one step on
};
