/*
 * Gathers one font entry at a time as raw bytes and property words, and turns it into a document
 * font when it ends. Names wait undecoded until then, because the words that choose their code
 * page may still follow. BeginEntry opens an entry, and CommitEntry does nothing unless one is
 * open.
 */
#include "rtf/TRtfFontTable.h"

#include <QString>

void TRtfFontTable::BeginEntry(std::int32_t number) {
  FOpen = true;
  FNumber = number;
  FCharset = 1;
  FCpg = 0;
  FFamily = TFontFamily::Nil;
  FPitch = TFontPitch::Default;
  FName.clear();
  FAltName.clear();
}

void TRtfFontTable::EntryWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::FCharset: FCharset = param; break;
  case TRtfWordId::Cpg: FCpg = param; break;
  case TRtfWordId::FNil: FFamily = TFontFamily::Nil; break;
  case TRtfWordId::FRoman: FFamily = TFontFamily::Roman; break;
  case TRtfWordId::FSwiss: FFamily = TFontFamily::Swiss; break;
  case TRtfWordId::FModern: FFamily = TFontFamily::Modern; break;
  case TRtfWordId::FScript: FFamily = TFontFamily::Script; break;
  case TRtfWordId::FDecor: FFamily = TFontFamily::Decor; break;
  case TRtfWordId::FTech: FFamily = TFontFamily::Tech; break;
  case TRtfWordId::FBidi: FFamily = TFontFamily::Bidi; break;
  case TRtfWordId::FPrq:
    FPitch = param == 1 ? TFontPitch::Fixed : param == 2 ? TFontPitch::Variable : TFontPitch::Default;
    break;
  default: break;
  }
}

void TRtfFontTable::CommitEntry(const TCodePage& documentPage, TDocumentBuilder& doc) {
  if (!FOpen) return;
  FOpen = false;
  // A code page given by number wins over the charset.
  const TCodePage& page = FCpg > 0 ? TCodePage::ForNumber(FCpg) : TCodePage::ForCharset(FCharset, documentPage);
  const QString name = page.Decode(FName).trimmed();
  const QString altName = page.Decode(FAltName).trimmed();
  FName.clear();
  FAltName.clear();
  // The number stays unknown to Find, unless an earlier entry had it.
  if (doc.Fonts().size() >= kMaxFonts) return;  // later fonts read as the window font
  const TRtfFont font{doc.AddFont(TFontInfo{name, FFamily, altName, FPitch}), &page,
                      TSymbolFonts::ForFont(name, FCharset)};
  // When a number is defined twice, the later font replaces the earlier one for Find.
  FFonts.insert_or_assign(FNumber, font);
}
