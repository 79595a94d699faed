#include "LineSearch.h"

#include <cstring>

namespace {

bool SameAt(QStringView text, qsizetype at, QStringView query) {
  return text.size() - at >= query.size() &&
         std::memcmp(text.data() + at, query.data(), static_cast<size_t>(query.size()) * sizeof(QChar)) == 0;
}

}  // namespace

qsizetype FindLineStart(QStringView text, QStringView query) {
  if (!query.isEmpty() && SameAt(text, 0, query)) return 0;
  // Every line feed is a candidate, and QStringView finds a single character with
  // vector instructions; comparing the query at each line start costs one memcmp.
  for (qsizetype feed = text.indexOf(QChar(u'\n')); feed >= 0; feed = text.indexOf(QChar(u'\n'), feed + 1)) {
    if (SameAt(text, feed + 1, query)) return feed + 1;
  }
  return -1;
}
