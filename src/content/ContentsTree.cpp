#include "content/ContentsTree.h"

#include "content/ChapterCatalogue.h"

namespace {

// The chapter lines are the catalogue's titles themselves, so a line and the
// title it opens cannot drift apart.
std::vector<TContentsLine> BuildContentsTree() {
  std::vector<TContentsLine> chapters;
  for (const TChapterEntry& entry : ChapterCatalogue()) chapters.push_back({entry.Title, {}});
  std::vector<TContentsLine> roots;
  roots.push_back({QStringLiteral("Большие таблицы"), std::move(chapters)});
  roots.push_back({QString(), {}});
  return roots;
}

}  // namespace

const std::vector<TContentsLine>& ContentsTree() {
  static const std::vector<TContentsLine> tree = BuildContentsTree();
  return tree;
}
