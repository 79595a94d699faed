#pragma once

#include <cstdint>
#include <string_view>

// How the reader treats a control word: the reader has one handler per kind,
// and a handler tells the words of its kind apart by their id.
enum class TRtfWordKind : std::uint8_t {
  Unknown,      // not in the table: ignored, or its group skipped after \*
  Binary,       // \binN: N bytes of data follow, shown nowhere
  Document,     // the document's code page, default font and \uc
  Text,         // stands for text worked out from its parameter (\u, \chftn)
  Symbol,       // stands for one character, its default parameter (\emdash)
  Break,        // ends a paragraph (\par, \line, \page)
  CharFormat,   // character format; also read in a style sheet's entries
  ParaFormat,   // paragraph format; also read in a style sheet's entries
  Style,        // \s: names a style in the style sheet, applies it in the text
  Table,        // the cells and rows of the text (\intbl, \cell, \row)
  RowDef,       // row and cell definitions (\trowd ... \cellx)
  Border,       // the kind, width, colour and spacing of the border last named
  Picture,      // a picture's format and size (\pngblip, \picwgoal)
  FontTable,    // the properties of a font table entry
  ColorTable,   // the parts of a colour table entry
  Destination,  // starts a group read as a destination of its own (\fonttbl)
  Skip,         // a destination that shows nothing: its group is skipped unread
};

// Every word the reader acts on or knows to skip; a word not listed is unknown.
// X(word, id, kind, default parameter) gives a word its own id; A(...) makes a
// word an alias of an id given above it. The ids are made from the X rows.
#define TOM3_RTF_WORDS(X, A)                                   \
  /* document and its code page */                             \
  X(rtf, Rtf, Document, 1)                                     \
  X(ansi, Ansi, Document, 0)                                   \
  X(mac, Mac, Document, 0)                                     \
  X(pc, Pc, Document, 0)                                       \
  X(pca, Pca, Document, 0)                                     \
  X(ansicpg, AnsiCpg, Document, 1252)                          \
  X(deff, Deff, Document, 0)                                   \
  X(uc, Uc, Document, 1)                                       \
  X(u, U, Text, 0)                                             \
  X(bin, Bin, Binary, 0)                                       \
  /* tables of the header */                                   \
  X(fonttbl, FontTbl, Destination, 0)                          \
  X(colortbl, ColorTbl, Destination, 0)                        \
  X(fcharset, FCharset, FontTable, 0)                          \
  X(cpg, Cpg, FontTable, 0)                                    \
  X(fnil, FNil, FontTable, 0)                                  \
  X(froman, FRoman, FontTable, 0)                              \
  X(fswiss, FSwiss, FontTable, 0)                              \
  X(fmodern, FModern, FontTable, 0)                            \
  X(fscript, FScript, FontTable, 0)                            \
  X(fdecor, FDecor, FontTable, 0)                              \
  X(ftech, FTech, FontTable, 0)                                \
  X(fbidi, FBidi, FontTable, 0)                                \
  X(red, Red, ColorTable, 0)                                   \
  X(green, Green, ColorTable, 0)                               \
  X(blue, Blue, ColorTable, 0)                                 \
  /* fields and objects: only the result shows */              \
  X(fldrslt, FldRslt, Destination, 0)                          \
  X(result, Result, Destination, 0)                            \
  /* paragraph and section ends */                             \
  X(par, Par, Break, 0)                                        \
  X(sect, Sect, Break, 0)                                      \
  X(page, Page, Break, 0)                                      \
  X(line, Line, Break, 0)                                      \
  X(column, Column, Break, 0)                                  \
  X(softline, SoftLine, Break, 0)                              \
  /* character format */                                       \
  X(plain, Plain, CharFormat, 0)                               \
  X(b, B, CharFormat, 1)                                       \
  X(i, I, CharFormat, 1)                                       \
  X(strike, Strike, CharFormat, 1)                             \
  X(striked, StrikeD, CharFormat, 1)                           \
  X(ul, Ul, CharFormat, 1)                                     \
  X(uld, UlD, CharFormat, 1)                                   \
  X(uldash, UlDash, CharFormat, 1)                             \
  X(uldashd, UlDashD, CharFormat, 1)                           \
  X(uldashdd, UlDashDd, CharFormat, 1)                         \
  X(ulldash, UlLDash, CharFormat, 1)                           \
  X(ulthdash, UlThDash, CharFormat, 1)                         \
  X(ulthd, UlThD, CharFormat, 1)                               \
  X(uldb, UlDb, CharFormat, 1)                                 \
  X(ulth, UlTh, CharFormat, 1)                                 \
  X(ulw, UlW, CharFormat, 1)                                   \
  X(ulwave, UlWave, CharFormat, 1)                             \
  X(ulhwave, UlHWave, CharFormat, 1)                           \
  X(ululdbwave, UlUlDbWave, CharFormat, 1)                     \
  X(ulnone, UlNone, CharFormat, 0)                             \
  X(super, Super, CharFormat, 0)                               \
  X(sub, Sub, CharFormat, 0)                                   \
  X(nosupersub, NoSuperSub, CharFormat, 0)                     \
  X(up, Up, CharFormat, 6)                                     \
  X(dn, Dn, CharFormat, 6)                                     \
  X(f, F, CharFormat, 0)                                       \
  X(fs, Fs, CharFormat, 24)                                    \
  X(cf, Cf, CharFormat, 0)                                     \
  X(cb, Cb, CharFormat, 0)                                     \
  X(highlight, Highlight, CharFormat, 0)                       \
  X(chcbpat, ChCbPat, CharFormat, 0)                           \
  X(v, V, CharFormat, 1)                                       \
  X(caps, Caps, CharFormat, 1)                                 \
  X(scaps, SCaps, CharFormat, 1)                               \
  X(embo, Embo, CharFormat, 1)                                 \
  X(impr, Impr, CharFormat, 1)                                 \
  X(outl, Outl, CharFormat, 1)                                 \
  X(shad, Shad, CharFormat, 1)                                 \
  X(ulc, Ulc, CharFormat, 0)                                   \
  X(expnd, Expnd, CharFormat, 0)                               \
  X(expndtw, ExpndTw, CharFormat, 0)                           \
  X(charscalex, CharScaleX, CharFormat, 100)                   \
  /* paragraph format */                                       \
  X(pard, Pard, ParaFormat, 0)                                 \
  X(ql, Ql, ParaFormat, 0)                                     \
  X(qc, Qc, ParaFormat, 0)                                     \
  X(qr, Qr, ParaFormat, 0)                                     \
  X(qj, Qj, ParaFormat, 0)                                     \
  X(qd, Qd, ParaFormat, 0)                                     \
  X(li, Li, ParaFormat, 0)                                     \
  X(lin, Lin, ParaFormat, 0)                                   \
  X(ri, Ri, ParaFormat, 0)                                     \
  X(rin, Rin, ParaFormat, 0)                                   \
  X(fi, Fi, ParaFormat, 0)                                     \
  X(sb, Sb, ParaFormat, 0)                                     \
  X(sa, Sa, ParaFormat, 0)                                     \
  X(tx, Tx, ParaFormat, 0)                                     \
  X(tb, Tb, ParaFormat, 0)                                     \
  X(tqc, Tqc, ParaFormat, 0)                                   \
  X(tqr, Tqr, ParaFormat, 0)                                   \
  X(tqdec, TqDec, ParaFormat, 0)                               \
  X(tldot, TlDot, ParaFormat, 0)                               \
  X(tlmdot, TlMDot, ParaFormat, 0)                             \
  X(tlhyph, TlHyph, ParaFormat, 0)                             \
  X(tlul, TlUl, ParaFormat, 0)                                 \
  X(tlth, TlTh, ParaFormat, 0)                                 \
  X(tleq, TlEq, ParaFormat, 0)                                 \
  X(deftab, DefTab, ParaFormat, 720)                           \
  X(sl, Sl, ParaFormat, 0)                                     \
  X(slmult, SlMult, ParaFormat, 0)                             \
  X(contextualspace, ContextualSpace, ParaFormat, 1)           \
  X(brdrt, BrdrT, ParaFormat, 0)                               \
  X(brdrl, BrdrL, ParaFormat, 0)                               \
  X(brdrb, BrdrB, ParaFormat, 0)                               \
  X(brdrr, BrdrR, ParaFormat, 0)                               \
  X(box, Box, ParaFormat, 0)                                   \
  X(cbpat, CbPat, ParaFormat, 0)                               \
  X(cfpat, CfPat, ParaFormat, 0)                               \
  X(shading, Shading, ParaFormat, 0)                           \
  /* tables */                                                 \
  X(intbl, InTbl, Table, 0)                                    \
  X(itap, Itap, Table, 1)                                      \
  X(cell, Cell, Table, 0)                                      \
  X(row, Row, Table, 0)                                        \
  X(nestcell, NestCell, Table, 0)                              \
  X(nestrow, NestRow, Table, 0)                                \
  X(trowd, TRowD, RowDef, 0)                                   \
  X(trgaph, TrGaph, RowDef, 0)                                 \
  X(trleft, TrLeft, RowDef, 0)                                 \
  X(trql, TrQl, RowDef, 0)                                     \
  X(trqc, TrQc, RowDef, 0)                                     \
  X(trqr, TrQr, RowDef, 0)                                     \
  X(trhdr, TrHdr, RowDef, 1)                                   \
  X(cellx, CellX, RowDef, 0)                                   \
  X(clbrdrt, ClBrdrT, RowDef, 0)                               \
  X(clbrdrl, ClBrdrL, RowDef, 0)                               \
  X(clbrdrb, ClBrdrB, RowDef, 0)                               \
  X(clbrdrr, ClBrdrR, RowDef, 0)                               \
  X(trrh, TrRh, RowDef, 0)                                     \
  X(trpaddl, TrPaddL, RowDef, 0)                               \
  X(trpaddt, TrPaddT, RowDef, 0)                               \
  X(trpaddr, TrPaddR, RowDef, 0)                               \
  X(trpaddb, TrPaddB, RowDef, 0)                               \
  X(trpaddfl, TrPaddFL, RowDef, 0)                             \
  X(trpaddft, TrPaddFT, RowDef, 0)                             \
  X(trpaddfr, TrPaddFR, RowDef, 0)                             \
  X(trpaddfb, TrPaddFB, RowDef, 0)                             \
  X(clpadl, ClPadL, RowDef, 0)                                 \
  X(clpadt, ClPadT, RowDef, 0)                                 \
  X(clpadr, ClPadR, RowDef, 0)                                 \
  X(clpadb, ClPadB, RowDef, 0)                                 \
  X(clpadfl, ClPadFL, RowDef, 0)                               \
  X(clpadft, ClPadFT, RowDef, 0)                               \
  X(clpadfr, ClPadFR, RowDef, 0)                               \
  X(clpadfb, ClPadFB, RowDef, 0)                               \
  X(cltxlrtb, ClTxLrTb, RowDef, 0)                             \
  X(cltxtbrl, ClTxTbRl, RowDef, 0)                             \
  X(cltxbtlr, ClTxBtLr, RowDef, 0)                             \
  /* borders of rows and characters: not drawn */              \
  X(trbrdrt, OtherBorder, RowDef, 0)                           \
  A(trbrdrl, OtherBorder, RowDef, 0)                           \
  A(trbrdrb, OtherBorder, RowDef, 0)                           \
  A(trbrdrr, OtherBorder, RowDef, 0)                           \
  A(trbrdrh, OtherBorder, RowDef, 0)                           \
  A(trbrdrv, OtherBorder, RowDef, 0)                           \
  A(brdrbtw, OtherBorder, RowDef, 0)                           \
  A(brdrbar, OtherBorder, RowDef, 0)                           \
  A(chbrdr, OtherBorder, RowDef, 0)                            \
  /* the border last named, of a cell or a paragraph */        \
  X(brdrs, BrdrS, Border, 0)                                   \
  A(brdrsh, BrdrS, Border, 0)                                  \
  A(brdrframe, BrdrS, Border, 0)                               \
  X(brdrhair, BrdrHair, Border, 0)                             \
  X(brdrth, BrdrTh, Border, 0)                                 \
  X(brdrdb, BrdrDb, Border, 0)                                 \
  X(brdrdot, BrdrDot, Border, 0)                               \
  X(brdrdash, BrdrDash, Border, 0)                             \
  A(brdrdashsm, BrdrDash, Border, 0)                           \
  A(brdrdashd, BrdrDash, Border, 0)                            \
  X(brdrdashdot, BrdrDashDot, Border, 0)                       \
  A(brdrdashdotstr, BrdrDashDot, Border, 0)                    \
  X(brdrdashdd, BrdrDashDd, Border, 0)                         \
  X(brdrtriple, BrdrTriple, Border, 0)                         \
  X(brdrthtnsg, BrdrThTn, Border, 0)                           \
  A(brdrthtnmg, BrdrThTn, Border, 0)                           \
  A(brdrthtnlg, BrdrThTn, Border, 0)                           \
  X(brdrtnthsg, BrdrTnTh, Border, 0)                           \
  A(brdrtnthmg, BrdrTnTh, Border, 0)                           \
  A(brdrtnthlg, BrdrTnTh, Border, 0)                           \
  X(brdrtnthtnsg, BrdrTnThTn, Border, 0)                       \
  A(brdrtnthtnmg, BrdrTnThTn, Border, 0)                       \
  A(brdrtnthtnlg, BrdrTnThTn, Border, 0)                       \
  X(brdrwavy, BrdrWavy, Border, 0)                             \
  A(brdrwavydb, BrdrWavy, Border, 0)                           \
  X(brdremboss, BrdrEmboss, Border, 0)                         \
  A(brdroutset, BrdrEmboss, Border, 0)                         \
  X(brdrengrave, BrdrEngrave, Border, 0)                       \
  A(brdrinset, BrdrEngrave, Border, 0)                         \
  X(brdrnone, BrdrNone, Border, 0)                             \
  A(brdrnil, BrdrNone, Border, 0)                              \
  A(brdrtbl, BrdrNone, Border, 0)                              \
  X(brdrw, BrdrW, Border, 0)                                   \
  X(brdrcf, BrdrCf, Border, 0)                                 \
  X(brsp, BrSp, Border, 0)                                     \
  X(clcbpat, ClCbPat, RowDef, 0)                               \
  X(clcfpat, ClCfPat, RowDef, 0)                               \
  X(clshdng, ClShdng, RowDef, 0)                               \
  X(clmgf, ClMgf, RowDef, 0)                                   \
  X(clmrg, ClMrg, RowDef, 0)                                   \
  X(clvmgf, ClVmgf, RowDef, 0)                                 \
  X(clvmrg, ClVmrg, RowDef, 0)                                 \
  X(clvertalt, ClVertAlT, RowDef, 0)                           \
  X(clvertalc, ClVertAlC, RowDef, 0)                           \
  X(clvertalb, ClVertAlB, RowDef, 0)                           \
  /* characters */                                             \
  /* Char: the default parameter is the character */           \
  X(tab, Char, Symbol, 0x0009)                                 \
  A(emdash, Char, Symbol, 0x2014)                              \
  A(endash, Char, Symbol, 0x2013)                              \
  A(emspace, Char, Symbol, 0x2003)                             \
  A(enspace, Char, Symbol, 0x2002)                             \
  A(qmspace, Char, Symbol, 0x2005)                             \
  A(bullet, Char, Symbol, 0x2022)                              \
  A(lquote, Char, Symbol, 0x2018)                              \
  A(rquote, Char, Symbol, 0x2019)                              \
  A(ldblquote, Char, Symbol, 0x201C)                           \
  A(rdblquote, Char, Symbol, 0x201D)                           \
  A(zwj, Char, Symbol, 0x200D)                                 \
  A(zwnj, Char, Symbol, 0x200C)                                \
  A(zwbo, Char, Symbol, 0x200B)                                \
  A(ltrmark, Char, Symbol, 0x200E)                             \
  A(rtlmark, Char, Symbol, 0x200F)                             \
  /* pictures: \shppict holds the one to show, \nonshppict its copy */ \
  X(pict, Pict, Destination, 0)                                \
  /* shapes: only a text box's text shows, where the shape stands */ \
  X(shpinst, ShpInst, Destination, 0)                          \
  X(shptxt, ShpTxt, Destination, 0)                            \
  X(shppict, ShpPict, Destination, 0)                          \
  X(pngblip, PngBlip, Picture, 0)                              \
  X(jpegblip, JpegBlip, Picture, 0)                            \
  X(emfblip, EmfBlip, Picture, 0)                              \
  X(wmetafile, WMetafile, Picture, 8)                          \
  X(macpict, MacPict, Picture, 0)                              \
  X(dibitmap, OtherBlip, Picture, 0)                           \
  A(wbitmap, OtherBlip, Picture, 0)                            \
  A(pmmetafile, OtherBlip, Picture, 0)                         \
  X(picw, PicW, Picture, 0)                                    \
  X(pich, PicH, Picture, 0)                                    \
  X(picwgoal, PicWGoal, Picture, 0)                            \
  X(pichgoal, PicHGoal, Picture, 0)                            \
  X(picscalex, PicScaleX, Picture, 100)                        \
  X(picscaley, PicScaleY, Picture, 100)                        \
  /* destinations that show nothing */                         \
  /* Skipped: any destination shown nowhere */                 \
  X(info, Skipped, Skip, 0)                                    \
  X(stylesheet, StyleSheet, Destination, 0)                    \
  X(s, S, Style, 0)                                            \
  A(listtable, Skipped, Skip, 0)                               \
  A(listoverridetable, Skipped, Skip, 0)                       \
  A(revtbl, Skipped, Skip, 0)                                  \
  A(rsidtbl, Skipped, Skip, 0)                                 \
  A(generator, Skipped, Skip, 0)                               \
  A(filetbl, Skipped, Skip, 0)                                 \
  A(pgdsctbl, Skipped, Skip, 0)                                \
  A(themedata, Skipped, Skip, 0)                               \
  A(colorschememapping, Skipped, Skip, 0)                      \
  A(datastore, Skipped, Skip, 0)                               \
  A(latentstyles, Skipped, Skip, 0)                            \
  A(xmlnstbl, Skipped, Skip, 0)                                \
  A(mmathPr, Skipped, Skip, 0)                                 \
  A(nonshppict, Skipped, Skip, 0)                              \
  A(objdata, Skipped, Skip, 0)                                 \
  A(objclass, Skipped, Skip, 0)                                \
  A(objname, Skipped, Skip, 0)                                 \
  A(fldinst, Skipped, Skip, 0)                                 \
  A(header, Skipped, Skip, 0)                                  \
  A(headerl, Skipped, Skip, 0)                                 \
  A(headerr, Skipped, Skip, 0)                                 \
  A(headerf, Skipped, Skip, 0)                                 \
  A(footer, Skipped, Skip, 0)                                  \
  A(footerl, Skipped, Skip, 0)                                 \
  A(footerr, Skipped, Skip, 0)                                 \
  A(footerf, Skipped, Skip, 0)                                 \
  X(footnote, Footnote, Skip, 0)                               \
  X(chftn, ChFtn, Text, 0)                                     \
  A(annotation, Skipped, Skip, 0)                              \
  A(atnid, Skipped, Skip, 0)                                   \
  A(atnauthor, Skipped, Skip, 0)                               \
  A(atndate, Skipped, Skip, 0)                                 \
  A(xe, Skipped, Skip, 0)                                      \
  A(tc, Skipped, Skip, 0)                                      \
  A(tcn, Skipped, Skip, 0)                                     \
  A(bkmkstart, Skipped, Skip, 0)                               \
  A(bkmkend, Skipped, Skip, 0)                                 \
  A(pn, Skipped, Skip, 0)                                      \
  A(pnseclvl, Skipped, Skip, 0)                                \
  A(pntxta, Skipped, Skip, 0)                                  \
  A(pntxtb, Skipped, Skip, 0)                                  \
  A(template, Skipped, Skip, 0)                                \
  A(docvar, Skipped, Skip, 0)                                  \
  A(userprops, Skipped, Skip, 0)                               \
  A(private, Skipped, Skip, 0)                                 \
  A(ftnsep, Skipped, Skip, 0)                                  \
  A(ftnsepc, Skipped, Skip, 0)                                 \
  A(ftncn, Skipped, Skip, 0)                                   \
  A(aftnsep, Skipped, Skip, 0)                                 \
  A(aftnsepc, Skipped, Skip, 0)                                \
  A(aftncn, Skipped, Skip, 0)                                  \
  A(fchars, Skipped, Skip, 0)                                  \
  A(lchars, Skipped, Skip, 0)                                  \
  A(listpicture, Skipped, Skip, 0)                             \
  A(panose, Skipped, Skip, 0)                                  \
  A(falt, Skipped, Skip, 0)                                    \
  A(fontemb, Skipped, Skip, 0)                                 \
  A(fontfile, Skipped, Skip, 0)                                \
  X(nesttableprops, NestTableProps, Destination, 0)            \
  A(nonesttables, Skipped, Skip, 0)

enum class TRtfWordId : std::uint8_t {
  None,  // a word not in the table
#define TOM3_RTF_ID(word, id, kind, def) id,
#define TOM3_RTF_ALIAS(word, id, kind, def)
  TOM3_RTF_WORDS(TOM3_RTF_ID, TOM3_RTF_ALIAS)
#undef TOM3_RTF_ALIAS
#undef TOM3_RTF_ID
};

struct TRtfWordInfo {
  TRtfWordId Id = TRtfWordId::None;
  TRtfWordKind Kind = TRtfWordKind::Unknown;
  std::int32_t Default = 0;  // the parameter when the word has none
};

// The first eight letters of a word as one number, the first letter in the
// lowest byte, zero-padded. The tokenizer gathers it eight bytes at a time;
// the lookup hashes it and compares it in one step, and looks at the letters
// themselves only for longer words.
inline constexpr std::uint64_t RtfWordHead(std::string_view letters) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < letters.size() && i < 8; ++i) {
    head |= static_cast<std::uint64_t>(static_cast<unsigned char>(letters[i])) << (8 * i);
  }
  return head;
}

// Looks a control word up by its letters and their head; an unknown word gives
// Id None and kind Unknown.
const TRtfWordInfo& LookupRtfWord(std::string_view letters, std::uint64_t head);
