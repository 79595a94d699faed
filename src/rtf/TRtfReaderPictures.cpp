// Pictures: a \pict group becomes one object character in the text, with its
// bytes and the size it is shown at.

#include "rtf/TRtfReaderInternal.h"

void TRtfReader::BeginPicture() {
  if (FState.Text.Hidden) {
    SkipGroup();
    return;
  }
  FState.Dest = TRtfDest::Picture;
  FPicture.Begin();
}

void TRtfReader::PictureText(const unsigned char* p, const unsigned char* q) { FPicture.Hex(p, q); }

void TRtfReader::PictureWord(const TRtfToken& token) {
  if (token.Word->Kind == TRtfWordKind::Picture) FPicture.Word(token.Word->Id, token.Param);
}

// The picture's group has closed, or the file ended inside it: it shows where
// it began, unless that is not the text.
void TRtfReader::EndPicture() {
  if (FState.Dest == TRtfDest::Body && !FState.Text.Hidden && RoomFor(1)) {
    PrepareContent(FState.Text);
    FDoc.AppendPicture(FPicture.Result(), FPicture.Bytes(), CharIndex(FState.Text));
  }
  FPicture.Release();
}
