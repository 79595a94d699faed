// libFuzzer target for the RTF reader: any bytes must give a document that keeps
// the rules of DocumentInvariants.h, whole and cut, without a crash, hang or leak,
// and the same document with and without the repeated-row-definition shortcut.

#include "document/TDocumentDigest.h"
#include "file/TChapterLoader.h"
#include "rtf/TRtfReader.h"

// Relative, so the fuzz build needs no include folder of the tests.
#include "../support/DocumentInvariants.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(const TRichDocument& doc) {
  if (!DocumentInvariants::Broken(doc).isEmpty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Most mutations of a seed would soon stop starting with {\rtf and only
  // exercise the plain-text path; inputs not starting with a brace get the
  // header put in front, so both paths are explored.
  QByteArray bytes;
  if (size == 0 || data[0] != '{') bytes = "{\\rtf1\\ansi ";
  bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TRichDocument doc = ParseRichText(bytes);
  Check(doc);
  // The view cuts a long text at its limit: a cut anywhere must keep the rules too.
  const std::size_t cut = size < 2 ? 0 : (std::size_t(data[size - 2]) << 8 | data[size - 1]);
  doc.Truncate(static_cast<std::uint32_t>(cut % (static_cast<std::size_t>(doc.Text().size()) + 1)));
  Check(doc);
  // A repeated row definition is taken instead of read: both must give the same document.
  TRichDocument reused, read;
  TRtfReadOptions readAll;
  readAll.ReuseRowDefinitions = false;
  const bool reusedOk = ReadRtf(bytes, reused);
  if (reusedOk != ReadRtf(bytes, read, readAll)) __builtin_trap();
  if (reusedOk && TDocumentDigest::Of(reused) != TDocumentDigest::Of(read)) __builtin_trap();
  return 0;
}
