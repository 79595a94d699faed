// Footnotes and endnotes: a note's group is passed over where it stands in the
// body, its mark left there, and read after the body ends, each note a
// paragraph (or more) of its own that begins with its mark, so that the text,
// the view and search all see the notes where a reader looks for them.

#include "rtf/TRtfReaderInternal.h"

#include <cstring>
#include <string_view>

void TRtfReader::SkipNote() {
  const unsigned char* begin = FTokens.Position();
  TRtfNote note;
  note.Begin = begin;
  note.Mark = FNotes.NoteSkipped(begin, FTokens.End());
  // The mark is the \chftn just before the note; a writer's own mark (a "*")
  // is the character before it.
  const auto size = static_cast<std::uint32_t>(FDoc.Text().size());
  if (FMarkEnd == size && FMarkAt < FMarkEnd) {
    note.MarkAt = FMarkAt;
    note.MarkLength = FMarkEnd - FMarkAt;
  } else if (size > 0) {
    note.MarkAt = size - 1;
    note.MarkLength = 1;
  }
  if (FStack.size() <= 1) return;
  SkipGroup();
  note.End = FTokens.Position();
  FNotes.Keep(note);
}

// The state a note's text starts from: the document's defaults, outside any
// table or list.
void TRtfReader::BeginNote() {
  FState = TRtfGroupState{};
  FState.Text.Char = FPlainChar;
  FState.Text.Page = FPlainPage;
  FState.Text.Symbol = FPlainSymbol;
  ParaWord(TRtfWordId::Pard, 0);
  FSkipBytes = 0;
  FLeadByte = 0;
}

// The first note's first paragraph has room above it for the rule that parts
// the notes from the body; the format it was given stays for what follows.
std::uint32_t TRtfReader::FirstNoteParaIndex() {
  FNoteRuleSpace = false;
  TRtfParaFormat spaced = FPara;
  spaced.AddSpaceBefore(kNoteRuleSpace);
  return spaced.Index(FDoc);
}

void TRtfReader::AppendNotes() {
  const std::vector<TRtfNote>& notes = FNotes.Kept();
  if (notes.empty() || FFull) return;
  LeaveGroups();
  FFlatDepth = 0;
  FFieldDepth = 0;
  FListTextDepth = 0;
  FReadingNotes = true;
  // The body's last block ends before the first note, as the file left it.
  FlushPending();
  if (FDoc.InRow()) {
    FDoc.EndRow(FRowDef.Index(FDoc));
  } else if (FDoc.BlockOpen()) {
    FDoc.EndParagraph(EndingParaIndex());
  }
  EndListParagraph();
  FNoteRuleSpace = true;
  const TRtfGroupState body = FState;
  for (const TRtfNote& note : notes) {
    if (FFull) break;
    BeginNote();
    PrepareContent(FState.Text);
    if (FFull) break;
    FDoc.AddNote(note.MarkAt, note.MarkLength);
    FNoteMark = note.Mark;
    ReadGroup(note.Begin, note.End);
    EndParagraph(FState.Text);
    EndListParagraph();
  }
  FState = body;
}
