// libFuzzer target for the RTF reader: any bytes must give a document whose
// tables describe its text consistently, without a crash, hang or leak.

#include "rtf/TRtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckDocument(const TRichDocument& doc) {
  const QString& text = doc.Text();
  const auto size = static_cast<std::uint32_t>(text.size());
  const auto& blocks = doc.Blocks();
  Check(!blocks.empty());
  Check(blocks.front().Start == 0);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TBlock& b = blocks[i];
    Check(b.Start + b.Length <= size);
    Check(b.ParaFormat < doc.ParaFormats().size());
    Check(b.Row < static_cast<std::int32_t>(doc.Rows().size()));
    if (i + 1 < blocks.size()) {
      Check(blocks[i + 1].Start == b.Start + b.Length + 2);
      Check(text[b.Start + b.Length] == u'\r' && text[b.Start + b.Length + 1] == u'\n');
    } else {
      Check(b.Start + b.Length == size);
    }
  }
  const auto& runs = doc.Runs();
  Check(!runs.empty() && runs.front().Start == 0);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Check(runs[i].Format < doc.CharFormats().size());
    if (i > 0) Check(runs[i - 1].Start <= runs[i].Start);
  }
  for (const TRow& row : doc.Rows()) {
    Check(row.RowFormat < doc.RowFormats().size());
    Check(row.FirstCell + row.CellCount <= doc.Cells().size());
  }
  for (const TCell& cell : doc.Cells()) {
    Check(cell.Start + cell.Length <= size);
    Check(cell.ParaFormat < doc.ParaFormats().size());
  }
  for (const TCharFormat& format : doc.CharFormats()) Check(format.Font == kNoFont || format.Font < doc.Fonts().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Most mutations of a seed would soon stop starting with {\rtf and only
  // exercise the plain-text path; inputs not starting with a brace get the
  // header put in front, so both paths are explored.
  QByteArray bytes;
  if (size == 0 || data[0] != '{') bytes = "{\\rtf1\\ansi ";
  bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckDocument(ParseRichText(bytes));
  return 0;
}
