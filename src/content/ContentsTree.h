#pragma once

#include <QString>

#include <vector>

// One line of the table of contents with the lines under it.
struct TContentsLine {
  QString Text;
  std::vector<TContentsLine> Children;
};

// The fixed table of contents, root lines first, in the order the tree shows them.
// The texts are the catalogue titles code unit for code unit, on every system.
const std::vector<TContentsLine>& ContentsTree();
