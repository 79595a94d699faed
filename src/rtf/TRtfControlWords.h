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
  Inline,       // a destination whose text is part of the text around it: read
                // where it stands, and like a word the reader does not act on after \*
  List,         // a property of a list, a list level, an override or a \pn group
  ListGroup,    // a group of the list tables or of \pn, or a written label (\listtext)
};

// Every word the reader acts on or knows to skip; a word not listed is unknown.
// X(word, id, kind, default parameter) gives a word its own id; A(...) makes a
// word an alias of an id given above it. The ids are made from the X rows.
#define TOM3_RTF_WORDS(X, A)                                                                                           \
  /* document and its code page */                                                                                     \
  X(rtf, Rtf, Document, 1)                                                                                             \
  X(ansi, Ansi, Document, 0)                                                                                           \
  X(mac, Mac, Document, 0)                                                                                             \
  X(pc, Pc, Document, 0)                                                                                               \
  X(pca, Pca, Document, 0)                                                                                             \
  X(ansicpg, AnsiCpg, Document, 1252)                                                                                  \
  X(deff, Deff, Document, 0)                                                                                           \
  X(uc, Uc, Document, 1)                                                                                               \
  X(u, U, Text, 0)                                                                                                     \
  X(bin, Bin, Binary, 0)                                                                                               \
  /* tables of the header */                                                                                           \
  X(fonttbl, FontTbl, Destination, 0)                                                                                  \
  X(colortbl, ColorTbl, Destination, 0)                                                                                \
  X(fcharset, FCharset, FontTable, 0)                                                                                  \
  X(cpg, Cpg, FontTable, 0)                                                                                            \
  X(fnil, FNil, FontTable, 0)                                                                                          \
  X(froman, FRoman, FontTable, 0)                                                                                      \
  X(fswiss, FSwiss, FontTable, 0)                                                                                      \
  X(fmodern, FModern, FontTable, 0)                                                                                    \
  X(fscript, FScript, FontTable, 0)                                                                                    \
  X(fdecor, FDecor, FontTable, 0)                                                                                      \
  X(ftech, FTech, FontTable, 0)                                                                                        \
  X(fbidi, FBidi, FontTable, 0)                                                                                        \
  X(red, Red, ColorTable, 0)                                                                                           \
  X(green, Green, ColorTable, 0)                                                                                       \
  X(blue, Blue, ColorTable, 0)                                                                                         \
  /* fields and objects: only the result shows */                                                                      \
  X(fldrslt, FldRslt, Destination, 0)                                                                                  \
  X(result, Result, Destination, 0)                                                                                    \
  /* paragraph and section ends */                                                                                     \
  X(par, Par, Break, 0)                                                                                                \
  X(sect, Sect, Break, 0)                                                                                              \
  X(page, Page, Break, 0)                                                                                              \
  X(line, Line, Break, 0)                                                                                              \
  X(column, Column, Break, 0)                                                                                          \
  X(softline, SoftLine, Break, 0)                                                                                      \
  /* character format */                                                                                               \
  X(plain, Plain, CharFormat, 0)                                                                                       \
  X(b, B, CharFormat, 1)                                                                                               \
  X(i, I, CharFormat, 1)                                                                                               \
  X(strike, Strike, CharFormat, 1)                                                                                     \
  X(striked, StrikeD, CharFormat, 1)                                                                                   \
  X(ul, Ul, CharFormat, 1)                                                                                             \
  X(uld, UlD, CharFormat, 1)                                                                                           \
  X(uldash, UlDash, CharFormat, 1)                                                                                     \
  X(uldashd, UlDashD, CharFormat, 1)                                                                                   \
  X(uldashdd, UlDashDd, CharFormat, 1)                                                                                 \
  X(ulldash, UlLDash, CharFormat, 1)                                                                                   \
  X(ulthdash, UlThDash, CharFormat, 1)                                                                                 \
  X(ulthd, UlThD, CharFormat, 1)                                                                                       \
  X(uldb, UlDb, CharFormat, 1)                                                                                         \
  X(ulth, UlTh, CharFormat, 1)                                                                                         \
  X(ulw, UlW, CharFormat, 1)                                                                                           \
  X(ulwave, UlWave, CharFormat, 1)                                                                                     \
  X(ulhwave, UlHWave, CharFormat, 1)                                                                                   \
  X(ululdbwave, UlUlDbWave, CharFormat, 1)                                                                             \
  X(ulnone, UlNone, CharFormat, 0)                                                                                     \
  X(super, Super, CharFormat, 0)                                                                                       \
  X(sub, Sub, CharFormat, 0)                                                                                           \
  X(nosupersub, NoSuperSub, CharFormat, 0)                                                                             \
  X(up, Up, CharFormat, 6)                                                                                             \
  X(dn, Dn, CharFormat, 6)                                                                                             \
  X(f, F, CharFormat, 0)                                                                                               \
  X(fs, Fs, CharFormat, 24)                                                                                            \
  X(cf, Cf, CharFormat, 0)                                                                                             \
  X(cb, Cb, CharFormat, 0)                                                                                             \
  X(highlight, Highlight, CharFormat, 0)                                                                               \
  X(chcbpat, ChCbPat, CharFormat, 0)                                                                                   \
  X(v, V, CharFormat, 1)                                                                                               \
  X(caps, Caps, CharFormat, 1)                                                                                         \
  X(scaps, SCaps, CharFormat, 1)                                                                                       \
  X(embo, Embo, CharFormat, 1)                                                                                         \
  X(impr, Impr, CharFormat, 1)                                                                                         \
  X(outl, Outl, CharFormat, 1)                                                                                         \
  X(shad, Shad, CharFormat, 1)                                                                                         \
  X(ulc, Ulc, CharFormat, 0)                                                                                           \
  X(expnd, Expnd, CharFormat, 0)                                                                                       \
  X(expndtw, ExpndTw, CharFormat, 0)                                                                                   \
  X(charscalex, CharScaleX, CharFormat, 100)                                                                           \
  /* paragraph format */                                                                                               \
  X(pard, Pard, ParaFormat, 0)                                                                                         \
  X(ql, Ql, ParaFormat, 0)                                                                                             \
  X(qc, Qc, ParaFormat, 0)                                                                                             \
  X(qr, Qr, ParaFormat, 0)                                                                                             \
  X(qj, Qj, ParaFormat, 0)                                                                                             \
  X(qd, Qd, ParaFormat, 0)                                                                                             \
  X(li, Li, ParaFormat, 0)                                                                                             \
  X(lin, Lin, ParaFormat, 0)                                                                                           \
  X(ri, Ri, ParaFormat, 0)                                                                                             \
  X(rin, Rin, ParaFormat, 0)                                                                                           \
  X(fi, Fi, ParaFormat, 0)                                                                                             \
  X(sb, Sb, ParaFormat, 0)                                                                                             \
  X(sa, Sa, ParaFormat, 0)                                                                                             \
  X(tx, Tx, ParaFormat, 0)                                                                                             \
  X(tb, Tb, ParaFormat, 0)                                                                                             \
  X(tqc, Tqc, ParaFormat, 0)                                                                                           \
  X(tqr, Tqr, ParaFormat, 0)                                                                                           \
  X(tqdec, TqDec, ParaFormat, 0)                                                                                       \
  X(tldot, TlDot, ParaFormat, 0)                                                                                       \
  X(tlmdot, TlMDot, ParaFormat, 0)                                                                                     \
  X(tlhyph, TlHyph, ParaFormat, 0)                                                                                     \
  X(tlul, TlUl, ParaFormat, 0)                                                                                         \
  X(tlth, TlTh, ParaFormat, 0)                                                                                         \
  X(tleq, TlEq, ParaFormat, 0)                                                                                         \
  X(deftab, DefTab, ParaFormat, 720)                                                                                   \
  X(sl, Sl, ParaFormat, 0)                                                                                             \
  X(slmult, SlMult, ParaFormat, 0)                                                                                     \
  X(contextualspace, ContextualSpace, ParaFormat, 1)                                                                   \
  X(brdrt, BrdrT, ParaFormat, 0)                                                                                       \
  X(brdrl, BrdrL, ParaFormat, 0)                                                                                       \
  X(brdrb, BrdrB, ParaFormat, 0)                                                                                       \
  X(brdrr, BrdrR, ParaFormat, 0)                                                                                       \
  X(box, Box, ParaFormat, 0)                                                                                           \
  X(cbpat, CbPat, ParaFormat, 0)                                                                                       \
  X(cfpat, CfPat, ParaFormat, 0)                                                                                       \
  X(shading, Shading, ParaFormat, 0)                                                                                   \
  /* tables */                                                                                                         \
  X(intbl, InTbl, Table, 0)                                                                                            \
  X(itap, Itap, Table, 1)                                                                                              \
  X(cell, Cell, Table, 0)                                                                                              \
  X(row, Row, Table, 0)                                                                                                \
  X(nestcell, NestCell, Table, 0)                                                                                      \
  X(nestrow, NestRow, Table, 0)                                                                                        \
  X(trowd, TRowD, RowDef, 0)                                                                                           \
  X(trgaph, TrGaph, RowDef, 0)                                                                                         \
  X(trleft, TrLeft, RowDef, 0)                                                                                         \
  X(trql, TrQl, RowDef, 0)                                                                                             \
  X(trqc, TrQc, RowDef, 0)                                                                                             \
  X(trqr, TrQr, RowDef, 0)                                                                                             \
  X(trhdr, TrHdr, RowDef, 1)                                                                                           \
  X(cellx, CellX, RowDef, 0)                                                                                           \
  X(clbrdrt, ClBrdrT, RowDef, 0)                                                                                       \
  X(clbrdrl, ClBrdrL, RowDef, 0)                                                                                       \
  X(clbrdrb, ClBrdrB, RowDef, 0)                                                                                       \
  X(clbrdrr, ClBrdrR, RowDef, 0)                                                                                       \
  X(trrh, TrRh, RowDef, 0)                                                                                             \
  X(trpaddl, TrPaddL, RowDef, 0)                                                                                       \
  X(trpaddt, TrPaddT, RowDef, 0)                                                                                       \
  X(trpaddr, TrPaddR, RowDef, 0)                                                                                       \
  X(trpaddb, TrPaddB, RowDef, 0)                                                                                       \
  X(trpaddfl, TrPaddFL, RowDef, 0)                                                                                     \
  X(trpaddft, TrPaddFT, RowDef, 0)                                                                                     \
  X(trpaddfr, TrPaddFR, RowDef, 0)                                                                                     \
  X(trpaddfb, TrPaddFB, RowDef, 0)                                                                                     \
  X(clpadl, ClPadL, RowDef, 0)                                                                                         \
  X(clpadt, ClPadT, RowDef, 0)                                                                                         \
  X(clpadr, ClPadR, RowDef, 0)                                                                                         \
  X(clpadb, ClPadB, RowDef, 0)                                                                                         \
  X(clpadfl, ClPadFL, RowDef, 0)                                                                                       \
  X(clpadft, ClPadFT, RowDef, 0)                                                                                       \
  X(clpadfr, ClPadFR, RowDef, 0)                                                                                       \
  X(clpadfb, ClPadFB, RowDef, 0)                                                                                       \
  X(cltxlrtb, ClTxLrTb, RowDef, 0)                                                                                     \
  X(cltxtbrl, ClTxTbRl, RowDef, 0)                                                                                     \
  X(cltxbtlr, ClTxBtLr, RowDef, 0)                                                                                     \
  /* borders of rows and characters: not drawn */                                                                      \
  X(trbrdrt, OtherBorder, RowDef, 0)                                                                                   \
  A(trbrdrl, OtherBorder, RowDef, 0)                                                                                   \
  A(trbrdrb, OtherBorder, RowDef, 0)                                                                                   \
  A(trbrdrr, OtherBorder, RowDef, 0)                                                                                   \
  A(trbrdrh, OtherBorder, RowDef, 0)                                                                                   \
  A(trbrdrv, OtherBorder, RowDef, 0)                                                                                   \
  A(brdrbtw, OtherBorder, RowDef, 0)                                                                                   \
  A(brdrbar, OtherBorder, RowDef, 0)                                                                                   \
  A(chbrdr, OtherBorder, RowDef, 0)                                                                                    \
  /* the border last named, of a cell or a paragraph */                                                                \
  X(brdrs, BrdrS, Border, 0)                                                                                           \
  A(brdrsh, BrdrS, Border, 0)                                                                                          \
  A(brdrframe, BrdrS, Border, 0)                                                                                       \
  X(brdrhair, BrdrHair, Border, 0)                                                                                     \
  X(brdrth, BrdrTh, Border, 0)                                                                                         \
  X(brdrdb, BrdrDb, Border, 0)                                                                                         \
  X(brdrdot, BrdrDot, Border, 0)                                                                                       \
  X(brdrdash, BrdrDash, Border, 0)                                                                                     \
  A(brdrdashsm, BrdrDash, Border, 0)                                                                                   \
  A(brdrdashd, BrdrDash, Border, 0)                                                                                    \
  X(brdrdashdot, BrdrDashDot, Border, 0)                                                                               \
  A(brdrdashdotstr, BrdrDashDot, Border, 0)                                                                            \
  X(brdrdashdd, BrdrDashDd, Border, 0)                                                                                 \
  X(brdrtriple, BrdrTriple, Border, 0)                                                                                 \
  X(brdrthtnsg, BrdrThTn, Border, 0)                                                                                   \
  A(brdrthtnmg, BrdrThTn, Border, 0)                                                                                   \
  A(brdrthtnlg, BrdrThTn, Border, 0)                                                                                   \
  X(brdrtnthsg, BrdrTnTh, Border, 0)                                                                                   \
  A(brdrtnthmg, BrdrTnTh, Border, 0)                                                                                   \
  A(brdrtnthlg, BrdrTnTh, Border, 0)                                                                                   \
  X(brdrtnthtnsg, BrdrTnThTn, Border, 0)                                                                               \
  A(brdrtnthtnmg, BrdrTnThTn, Border, 0)                                                                               \
  A(brdrtnthtnlg, BrdrTnThTn, Border, 0)                                                                               \
  X(brdrwavy, BrdrWavy, Border, 0)                                                                                     \
  A(brdrwavydb, BrdrWavy, Border, 0)                                                                                   \
  X(brdremboss, BrdrEmboss, Border, 0)                                                                                 \
  A(brdroutset, BrdrEmboss, Border, 0)                                                                                 \
  X(brdrengrave, BrdrEngrave, Border, 0)                                                                               \
  A(brdrinset, BrdrEngrave, Border, 0)                                                                                 \
  X(brdrnone, BrdrNone, Border, 0)                                                                                     \
  A(brdrnil, BrdrNone, Border, 0)                                                                                      \
  A(brdrtbl, BrdrNone, Border, 0)                                                                                      \
  X(brdrw, BrdrW, Border, 0)                                                                                           \
  X(brdrcf, BrdrCf, Border, 0)                                                                                         \
  X(brsp, BrSp, Border, 0)                                                                                             \
  X(clcbpat, ClCbPat, RowDef, 0)                                                                                       \
  X(clcfpat, ClCfPat, RowDef, 0)                                                                                       \
  X(clshdng, ClShdng, RowDef, 0)                                                                                       \
  X(clmgf, ClMgf, RowDef, 0)                                                                                           \
  X(clmrg, ClMrg, RowDef, 0)                                                                                           \
  X(clvmgf, ClVmgf, RowDef, 0)                                                                                         \
  X(clvmrg, ClVmrg, RowDef, 0)                                                                                         \
  X(clvertalt, ClVertAlT, RowDef, 0)                                                                                   \
  X(clvertalc, ClVertAlC, RowDef, 0)                                                                                   \
  X(clvertalb, ClVertAlB, RowDef, 0)                                                                                   \
  /* characters */                                                                                                     \
  /* Char: the default parameter is the character */                                                                   \
  X(tab, Char, Symbol, 0x0009)                                                                                         \
  A(emdash, Char, Symbol, 0x2014)                                                                                      \
  A(endash, Char, Symbol, 0x2013)                                                                                      \
  A(emspace, Char, Symbol, 0x2003)                                                                                     \
  A(enspace, Char, Symbol, 0x2002)                                                                                     \
  A(qmspace, Char, Symbol, 0x2005)                                                                                     \
  A(bullet, Char, Symbol, 0x2022)                                                                                      \
  A(lquote, Char, Symbol, 0x2018)                                                                                      \
  A(rquote, Char, Symbol, 0x2019)                                                                                      \
  A(ldblquote, Char, Symbol, 0x201C)                                                                                   \
  A(rdblquote, Char, Symbol, 0x201D)                                                                                   \
  A(zwj, Char, Symbol, 0x200D)                                                                                         \
  A(zwnj, Char, Symbol, 0x200C)                                                                                        \
  A(zwbo, Char, Symbol, 0x200B)                                                                                        \
  A(ltrmark, Char, Symbol, 0x200E)                                                                                     \
  A(rtlmark, Char, Symbol, 0x200F)                                                                                     \
  /* pictures: \shppict holds the one to show, \nonshppict its copy */                                                 \
  X(pict, Pict, Destination, 0)                                                                                        \
  /* shapes: only a text box's text shows, where the shape stands */                                                   \
  X(shpinst, ShpInst, Destination, 0)                                                                                  \
  X(shptxt, ShpTxt, Destination, 0)                                                                                    \
  X(shppict, ShpPict, Destination, 0)                                                                                  \
  X(pngblip, PngBlip, Picture, 0)                                                                                      \
  X(jpegblip, JpegBlip, Picture, 0)                                                                                    \
  X(emfblip, EmfBlip, Picture, 0)                                                                                      \
  X(wmetafile, WMetafile, Picture, 8)                                                                                  \
  X(macpict, MacPict, Picture, 0)                                                                                      \
  X(dibitmap, OtherBlip, Picture, 0)                                                                                   \
  A(wbitmap, OtherBlip, Picture, 0)                                                                                    \
  A(pmmetafile, OtherBlip, Picture, 0)                                                                                 \
  X(picw, PicW, Picture, 0)                                                                                            \
  X(pich, PicH, Picture, 0)                                                                                            \
  X(picwgoal, PicWGoal, Picture, 0)                                                                                    \
  X(pichgoal, PicHGoal, Picture, 0)                                                                                    \
  X(picscalex, PicScaleX, Picture, 100)                                                                                \
  X(picscaley, PicScaleY, Picture, 100)                                                                                \
  /* lists, their overrides and paragraph numbers */                                                                   \
  X(listtable, ListTable, ListGroup, 0)                                                                                \
  X(list, List, ListGroup, 0)                                                                                          \
  X(listlevel, ListLevel, ListGroup, 0)                                                                                \
  X(leveltext, LevelText, ListGroup, 0)                                                                                \
  X(levelnumbers, LevelNumbers, ListGroup, 0)                                                                          \
  X(listoverridetable, ListOverrideTable, ListGroup, 0)                                                                \
  X(listoverride, ListOverride, ListGroup, 0)                                                                          \
  X(lfolevel, LfoLevel, ListGroup, 0)                                                                                  \
  X(pn, Pn, ListGroup, 0)                                                                                              \
  X(pntxtb, PnTxtB, ListGroup, 0)                                                                                      \
  X(pntxta, PnTxtA, ListGroup, 0)                                                                                      \
  X(listtext, ListText, ListGroup, 0)                                                                                  \
  X(pntext, PnText, ListGroup, 0)                                                                                      \
  X(listid, ListId, List, 0)                                                                                           \
  X(levelnfc, LevelNfc, List, 0)                                                                                       \
  A(levelnfcn, LevelNfc, List, 0)                                                                                      \
  X(levelstartat, LevelStartAt, List, 1)                                                                               \
  X(levelfollow, LevelFollow, List, 0)                                                                                 \
  X(levellegal, LevelLegal, List, 1)                                                                                   \
  X(levelnorestart, LevelNoRestart, List, 1)                                                                           \
  X(listoverridestartat, ListOverrideStartAt, List, 0)                                                                 \
  X(ls, Ls, List, 0)                                                                                                   \
  X(ilvl, Ilvl, List, 0)                                                                                               \
  X(pnlvl, PnLvl, List, 1)                                                                                             \
  X(pnlvlblt, PnLvlBlt, List, 0)                                                                                       \
  X(pnlvlbody, PnLvlBody, List, 0)                                                                                     \
  X(pnlvlcont, PnLvlCont, List, 0)                                                                                     \
  X(pndec, PnDec, List, 0)                                                                                             \
  X(pnucrm, PnUcRm, List, 0)                                                                                           \
  X(pnlcrm, PnLcRm, List, 0)                                                                                           \
  X(pnucltr, PnUcLtr, List, 0)                                                                                         \
  X(pnlcltr, PnLcLtr, List, 0)                                                                                         \
  X(pnord, PnOrd, List, 0)                                                                                             \
  X(pnordt, PnOrdT, List, 0)                                                                                           \
  X(pncard, PnCard, List, 0)                                                                                           \
  X(pnstart, PnStart, List, 1)                                                                                         \
  X(pnindent, PnIndent, List, 0)                                                                                       \
  X(pnprev, PnPrev, List, 1)                                                                                           \
  X(pnf, PnF, List, 0)                                                                                                 \
  X(pnfs, PnFs, List, 24)                                                                                              \
  X(pnb, PnB, List, 1)                                                                                                 \
  X(pni, PnI, List, 1)                                                                                                 \
  X(pncaps, PnCaps, List, 1)                                                                                           \
  X(pnscaps, PnSCaps, List, 1)                                                                                         \
  X(pnul, PnUl, List, 1)                                                                                               \
  A(pnuld, PnUl, List, 1)                                                                                              \
  A(pnuldb, PnUl, List, 1)                                                                                             \
  A(pnulth, PnUl, List, 1)                                                                                             \
  A(pnulw, PnUl, List, 1)                                                                                              \
  A(pnuldash, PnUl, List, 1)                                                                                           \
  X(pnulnone, PnUlNone, List, 0)                                                                                       \
  X(pnstrike, PnStrike, List, 1)                                                                                       \
  X(pncf, PnCf, List, 0)                                                                                               \
  /* destinations that show nothing */                                                                                 \
  /* Skipped: any destination shown nowhere */                                                                         \
  X(info, Skipped, Skip, 0)                                                                                            \
  X(stylesheet, StyleSheet, Destination, 0)                                                                            \
  X(s, S, Style, 0)                                                                                                    \
  A(revtbl, Skipped, Skip, 0)                                                                                          \
  A(rsidtbl, Skipped, Skip, 0)                                                                                         \
  A(generator, Skipped, Skip, 0)                                                                                       \
  A(filetbl, Skipped, Skip, 0)                                                                                         \
  A(pgdsctbl, Skipped, Skip, 0)                                                                                        \
  A(themedata, Skipped, Skip, 0)                                                                                       \
  A(colorschememapping, Skipped, Skip, 0)                                                                              \
  A(datastore, Skipped, Skip, 0)                                                                                       \
  A(latentstyles, Skipped, Skip, 0)                                                                                    \
  A(xmlnstbl, Skipped, Skip, 0)                                                                                        \
  A(mmathPr, Skipped, Skip, 0)                                                                                         \
  A(nonshppict, Skipped, Skip, 0)                                                                                      \
  A(objdata, Skipped, Skip, 0)                                                                                         \
  A(objclass, Skipped, Skip, 0)                                                                                        \
  A(objname, Skipped, Skip, 0)                                                                                         \
  A(header, Skipped, Skip, 0)                                                                                          \
  A(headerl, Skipped, Skip, 0)                                                                                         \
  A(headerr, Skipped, Skip, 0)                                                                                         \
  A(headerf, Skipped, Skip, 0)                                                                                         \
  A(footer, Skipped, Skip, 0)                                                                                          \
  A(footerl, Skipped, Skip, 0)                                                                                         \
  A(footerr, Skipped, Skip, 0)                                                                                         \
  A(footerf, Skipped, Skip, 0)                                                                                         \
  X(footnote, Footnote, Skip, 0)                                                                                       \
  X(chftn, ChFtn, Text, 0)                                                                                             \
  A(annotation, Skipped, Skip, 0)                                                                                      \
  A(atnid, Skipped, Skip, 0)                                                                                           \
  A(atnauthor, Skipped, Skip, 0)                                                                                       \
  A(atndate, Skipped, Skip, 0)                                                                                         \
  A(xe, Skipped, Skip, 0)                                                                                              \
  A(tc, Skipped, Skip, 0)                                                                                              \
  A(tcn, Skipped, Skip, 0)                                                                                             \
  A(bkmkstart, Skipped, Skip, 0)                                                                                       \
  A(bkmkend, Skipped, Skip, 0)                                                                                         \
  A(pnseclvl, Skipped, Skip, 0)                                                                                        \
  A(template, Skipped, Skip, 0)                                                                                        \
  A(docvar, Skipped, Skip, 0)                                                                                          \
  A(userprops, Skipped, Skip, 0)                                                                                       \
  A(private, Skipped, Skip, 0)                                                                                         \
  A(ftnsep, Skipped, Skip, 0)                                                                                          \
  A(ftnsepc, Skipped, Skip, 0)                                                                                         \
  A(ftncn, Skipped, Skip, 0)                                                                                           \
  A(aftnsep, Skipped, Skip, 0)                                                                                         \
  A(aftnsepc, Skipped, Skip, 0)                                                                                        \
  A(aftncn, Skipped, Skip, 0)                                                                                          \
  A(fchars, Skipped, Skip, 0)                                                                                          \
  A(lchars, Skipped, Skip, 0)                                                                                          \
  A(listpicture, Skipped, Skip, 0)                                                                                     \
  A(panose, Skipped, Skip, 0)                                                                                          \
  A(fontemb, Skipped, Skip, 0)                                                                                         \
  A(fontfile, Skipped, Skip, 0)                                                                                        \
  X(nesttableprops, NestTableProps, Destination, 0)                                                                    \
  A(nonesttables, Skipped, Skip, 0)                                                                                    \
  /* destinations the reader acts on */                                                                                \
  X(upr, Upr, Destination, 0)                                                                                          \
  X(ud, Ud, Destination, 0)                                                                                            \
  X(field, Field, Destination, 0)                                                                                      \
  X(fldinst, FldInst, Destination, 0)                                                                                  \
  X(falt, FAlt, Destination, 0)                                                                                        \
  /* fonts */                                                                                                          \
  X(fprq, FPrq, FontTable, 0)                                                                                          \
  /* footnote and endnote numbers */                                                                                   \
  X(ftnnar, FtnNAr, Document, 0)                                                                                       \
  X(ftnnalc, FtnNAlc, Document, 0)                                                                                     \
  X(ftnnauc, FtnNAuc, Document, 0)                                                                                     \
  X(ftnnrlc, FtnNRlc, Document, 0)                                                                                     \
  X(ftnnruc, FtnNRuc, Document, 0)                                                                                     \
  X(ftnnchi, FtnNChi, Document, 0)                                                                                     \
  X(aftnnar, AFtnNAr, Document, 0)                                                                                     \
  X(aftnnalc, AFtnNAlc, Document, 0)                                                                                   \
  X(aftnnauc, AFtnNAuc, Document, 0)                                                                                   \
  X(aftnnrlc, AFtnNRlc, Document, 0)                                                                                   \
  X(aftnnruc, AFtnNRuc, Document, 0)                                                                                   \
  X(aftnnchi, AFtnNChi, Document, 0)                                                                                   \
  X(ftnstart, FtnStart, Document, 1)                                                                                   \
  X(aftnstart, AFtnStart, Document, 1)                                                                                 \
  X(ftnalt, FtnAlt, Document, 0)                                                                                       \
  /* RTF 1.9.1's other destinations: known without \\* too */                                                          \
  A(atnicn, Skipped, Skip, 0)                                                                                          \
  A(atnparent, Skipped, Skip, 0)                                                                                       \
  A(atnref, Skipped, Skip, 0)                                                                                          \
  A(atntime, Skipped, Skip, 0)                                                                                         \
  A(atrfend, Skipped, Skip, 0)                                                                                         \
  A(atrfstart, Skipped, Skip, 0)                                                                                       \
  A(author, Skipped, Skip, 0)                                                                                          \
  A(background, Skipped, Skip, 0)                                                                                      \
  A(blipuid, Skipped, Skip, 0)                                                                                         \
  A(buptim, Skipped, Skip, 0)                                                                                          \
  A(category, Skipped, Skip, 0)                                                                                        \
  A(comment, Skipped, Skip, 0)                                                                                         \
  A(company, Skipped, Skip, 0)                                                                                         \
  A(creatim, Skipped, Skip, 0)                                                                                         \
  A(datafield, Skipped, Skip, 0)                                                                                       \
  A(defchp, Skipped, Skip, 0)                                                                                          \
  A(defpap, Skipped, Skip, 0)                                                                                          \
  A(doccomm, Skipped, Skip, 0)                                                                                         \
  A(ebcend, Skipped, Skip, 0)                                                                                          \
  A(ebcstart, Skipped, Skip, 0)                                                                                        \
  A(factoidname, Skipped, Skip, 0)                                                                                     \
  A(ffdeftext, Skipped, Skip, 0)                                                                                       \
  A(ffentrymcr, Skipped, Skip, 0)                                                                                      \
  A(ffexitmcr, Skipped, Skip, 0)                                                                                       \
  A(ffformat, Skipped, Skip, 0)                                                                                        \
  A(ffhelptext, Skipped, Skip, 0)                                                                                      \
  A(ffl, Skipped, Skip, 0)                                                                                             \
  A(ffname, Skipped, Skip, 0)                                                                                          \
  A(ffstattext, Skipped, Skip, 0)                                                                                      \
  A(file, Skipped, Skip, 0)                                                                                            \
  A(fldtype, Skipped, Skip, 0)                                                                                         \
  A(fname, Skipped, Skip, 0)                                                                                           \
  A(formfield, Skipped, Skip, 0)                                                                                       \
  A(g, Skipped, Skip, 0)                                                                                               \
  A(gridtbl, Skipped, Skip, 0)                                                                                         \
  A(hl, Skipped, Skip, 0)                                                                                              \
  A(hlfr, Skipped, Skip, 0)                                                                                            \
  A(hlinkbase, Skipped, Skip, 0)                                                                                       \
  A(hlloc, Skipped, Skip, 0)                                                                                           \
  A(hlsrc, Skipped, Skip, 0)                                                                                           \
  A(hsv, Skipped, Skip, 0)                                                                                             \
  A(htmltag, Skipped, Skip, 0)                                                                                         \
  A(keycode, Skipped, Skip, 0)                                                                                         \
  A(keywords, Skipped, Skip, 0)                                                                                        \
  A(linkval, Skipped, Skip, 0)                                                                                         \
  A(listname, Skipped, Skip, 0)                                                                                        \
  A(liststylename, Skipped, Skip, 0)                                                                                   \
  A(lsdlockedexcept, Skipped, Skip, 0)                                                                                 \
  A(mailmerge, Skipped, Skip, 0)                                                                                       \
  A(manager, Skipped, Skip, 0)                                                                                         \
  A(mmaddfieldname, Skipped, Skip, 0)                                                                                  \
  A(mmconnectstr, Skipped, Skip, 0)                                                                                    \
  A(mmconnectstrdata, Skipped, Skip, 0)                                                                                \
  A(mmdatasource, Skipped, Skip, 0)                                                                                    \
  A(mmheadersource, Skipped, Skip, 0)                                                                                  \
  A(mmmailsubject, Skipped, Skip, 0)                                                                                   \
  A(mmodso, Skipped, Skip, 0)                                                                                          \
  A(mmodsofilter, Skipped, Skip, 0)                                                                                    \
  A(mmodsofldmpdata, Skipped, Skip, 0)                                                                                 \
  A(mmodsomappedname, Skipped, Skip, 0)                                                                                \
  A(mmodsoname, Skipped, Skip, 0)                                                                                      \
  A(mmodsorecipdata, Skipped, Skip, 0)                                                                                 \
  A(mmodsosort, Skipped, Skip, 0)                                                                                      \
  A(mmodsosrc, Skipped, Skip, 0)                                                                                       \
  A(mmodsotable, Skipped, Skip, 0)                                                                                     \
  A(mmodsoudl, Skipped, Skip, 0)                                                                                       \
  A(mmodsoudldata, Skipped, Skip, 0)                                                                                   \
  A(mmodsouniquetag, Skipped, Skip, 0)                                                                                 \
  A(mmquery, Skipped, Skip, 0)                                                                                         \
  A(mmathPict, Skipped, Skip, 0)                                                                                       \
  A(maccPr, Skipped, Skip, 0)                                                                                          \
  A(mbarPr, Skipped, Skip, 0)                                                                                          \
  A(mborderBoxPr, Skipped, Skip, 0)                                                                                    \
  A(mboxPr, Skipped, Skip, 0)                                                                                          \
  A(mctrlPr, Skipped, Skip, 0)                                                                                         \
  A(mdPr, Skipped, Skip, 0)                                                                                            \
  A(meqArrPr, Skipped, Skip, 0)                                                                                        \
  A(mfPr, Skipped, Skip, 0)                                                                                            \
  A(mfuncPr, Skipped, Skip, 0)                                                                                         \
  A(mgroupChrPr, Skipped, Skip, 0)                                                                                     \
  A(mlimlowPr, Skipped, Skip, 0)                                                                                       \
  A(mlimuppPr, Skipped, Skip, 0)                                                                                       \
  A(mmcPr, Skipped, Skip, 0)                                                                                           \
  A(mmPr, Skipped, Skip, 0)                                                                                            \
  A(mnaryPr, Skipped, Skip, 0)                                                                                         \
  A(moMathParaPr, Skipped, Skip, 0)                                                                                    \
  A(mphantPr, Skipped, Skip, 0)                                                                                        \
  A(mradPr, Skipped, Skip, 0)                                                                                          \
  A(mrPr, Skipped, Skip, 0)                                                                                            \
  A(msPrePr, Skipped, Skip, 0)                                                                                         \
  A(msSubPr, Skipped, Skip, 0)                                                                                         \
  A(msSubSupPr, Skipped, Skip, 0)                                                                                      \
  A(msSupPr, Skipped, Skip, 0)                                                                                         \
  A(margPr, Skipped, Skip, 0)                                                                                          \
  A(mbaseJc, Skipped, Skip, 0)                                                                                         \
  A(mbegChr, Skipped, Skip, 0)                                                                                         \
  A(mchr, Skipped, Skip, 0)                                                                                            \
  A(mcount, Skipped, Skip, 0)                                                                                          \
  A(mdegHide, Skipped, Skip, 0)                                                                                        \
  A(mdiff, Skipped, Skip, 0)                                                                                           \
  A(mendChr, Skipped, Skip, 0)                                                                                         \
  A(mgrow, Skipped, Skip, 0)                                                                                           \
  A(mhideBot, Skipped, Skip, 0)                                                                                        \
  A(mhideLeft, Skipped, Skip, 0)                                                                                       \
  A(mhideRight, Skipped, Skip, 0)                                                                                      \
  A(mhideTop, Skipped, Skip, 0)                                                                                        \
  A(mlimloc, Skipped, Skip, 0)                                                                                         \
  A(mmaxdist, Skipped, Skip, 0)                                                                                        \
  A(mmcJc, Skipped, Skip, 0)                                                                                           \
  A(mmcs, Skipped, Skip, 0)                                                                                            \
  A(mnoBreak, Skipped, Skip, 0)                                                                                        \
  A(mobjDist, Skipped, Skip, 0)                                                                                        \
  A(mopEmu, Skipped, Skip, 0)                                                                                          \
  A(mplcHide, Skipped, Skip, 0)                                                                                        \
  A(mpos, Skipped, Skip, 0)                                                                                            \
  A(msepChr, Skipped, Skip, 0)                                                                                         \
  A(mshow, Skipped, Skip, 0)                                                                                           \
  A(mshp, Skipped, Skip, 0)                                                                                            \
  A(mstrikeBLTR, Skipped, Skip, 0)                                                                                     \
  A(mstrikeH, Skipped, Skip, 0)                                                                                        \
  A(mstrikeTLBR, Skipped, Skip, 0)                                                                                     \
  A(mstrikeV, Skipped, Skip, 0)                                                                                        \
  A(msubHide, Skipped, Skip, 0)                                                                                        \
  A(msupHide, Skipped, Skip, 0)                                                                                        \
  A(mtransp, Skipped, Skip, 0)                                                                                         \
  A(mtype, Skipped, Skip, 0)                                                                                           \
  A(mvertJc, Skipped, Skip, 0)                                                                                         \
  A(mvfmf, Skipped, Skip, 0)                                                                                           \
  A(mvfml, Skipped, Skip, 0)                                                                                           \
  A(mvtof, Skipped, Skip, 0)                                                                                           \
  A(mvtol, Skipped, Skip, 0)                                                                                           \
  A(mzeroAsc, Skipped, Skip, 0)                                                                                        \
  A(mzeroDesc, Skipped, Skip, 0)                                                                                       \
  A(mzeroWid, Skipped, Skip, 0)                                                                                        \
  A(maln, Skipped, Skip, 0)                                                                                            \
  A(malnScr, Skipped, Skip, 0)                                                                                         \
  A(mfName, Skipped, Skip, 0)                                                                                          \
  A(mhtmltag, Skipped, Skip, 0)                                                                                        \
  A(nextfile, Skipped, Skip, 0)                                                                                        \
  A(objalias, Skipped, Skip, 0)                                                                                        \
  A(objsect, Skipped, Skip, 0)                                                                                         \
  A(objtime, Skipped, Skip, 0)                                                                                         \
  A(oldcprops, Skipped, Skip, 0)                                                                                       \
  A(oldpprops, Skipped, Skip, 0)                                                                                       \
  A(oldsprops, Skipped, Skip, 0)                                                                                       \
  A(oldtprops, Skipped, Skip, 0)                                                                                       \
  A(oleclsid, Skipped, Skip, 0)                                                                                        \
  A(operator, Skipped, Skip, 0)                                                                                        \
  A(password, Skipped, Skip, 0)                                                                                        \
  A(passwordhash, Skipped, Skip, 0)                                                                                    \
  A(pgp, Skipped, Skip, 0)                                                                                             \
  A(pgptbl, Skipped, Skip, 0)                                                                                          \
  A(picprop, Skipped, Skip, 0)                                                                                         \
  A(printim, Skipped, Skip, 0)                                                                                         \
  A(propname, Skipped, Skip, 0)                                                                                        \
  A(protend, Skipped, Skip, 0)                                                                                         \
  A(protstart, Skipped, Skip, 0)                                                                                       \
  A(protusertbl, Skipped, Skip, 0)                                                                                     \
  A(pxe, Skipped, Skip, 0)                                                                                             \
  A(revtim, Skipped, Skip, 0)                                                                                          \
  A(rxe, Skipped, Skip, 0)                                                                                             \
  A(sn, Skipped, Skip, 0)                                                                                              \
  A(sp, Skipped, Skip, 0)                                                                                              \
  A(staticval, Skipped, Skip, 0)                                                                                       \
  A(subject, Skipped, Skip, 0)                                                                                         \
  A(sv, Skipped, Skip, 0)                                                                                              \
  A(svb, Skipped, Skip, 0)                                                                                             \
  A(title, Skipped, Skip, 0)                                                                                           \
  A(txe, Skipped, Skip, 0)                                                                                             \
  A(wgrffmtfilter, Skipped, Skip, 0)                                                                                   \
  A(windowcaption, Skipped, Skip, 0)                                                                                   \
  A(writereservation, Skipped, Skip, 0)                                                                                \
  A(writereservhash, Skipped, Skip, 0)                                                                                 \
  A(xform, Skipped, Skip, 0)                                                                                           \
  A(xmlattrname, Skipped, Skip, 0)                                                                                     \
  A(xmlattrvalue, Skipped, Skip, 0)                                                                                    \
  A(xmlclose, Skipped, Skip, 0)                                                                                        \
  A(xmlname, Skipped, Skip, 0)                                                                                         \
  A(xmlopen, Skipped, Skip, 0)                                                                                         \
  X(shp, Inline, Inline, 0)                                                                                            \
  A(shpgrp, Inline, Inline, 0)                                                                                         \
  A(shprslt, Inline, Inline, 0)                                                                                        \
  A(object, Inline, Inline, 0)                                                                                         \
  A(do, Inline, Inline, 0)                                                                                             \
  A(dptxbxtext, Inline, Inline, 0)                                                                                     \
  A(mmath, Inline, Inline, 0)                                                                                          \
  A(moMath, Inline, Inline, 0)                                                                                         \
  A(moMathPara, Inline, Inline, 0)                                                                                     \
  A(macc, Inline, Inline, 0)                                                                                           \
  A(mbar, Inline, Inline, 0)                                                                                           \
  A(mbox, Inline, Inline, 0)                                                                                           \
  A(mborderBox, Inline, Inline, 0)                                                                                     \
  A(md, Inline, Inline, 0)                                                                                             \
  A(mdeg, Inline, Inline, 0)                                                                                           \
  A(mden, Inline, Inline, 0)                                                                                           \
  A(me, Inline, Inline, 0)                                                                                             \
  A(meqArr, Inline, Inline, 0)                                                                                         \
  A(mf, Inline, Inline, 0)                                                                                             \
  A(mfunc, Inline, Inline, 0)                                                                                          \
  A(mgroupChr, Inline, Inline, 0)                                                                                      \
  A(mlim, Inline, Inline, 0)                                                                                           \
  A(mlimlow, Inline, Inline, 0)                                                                                        \
  A(mlimupp, Inline, Inline, 0)                                                                                        \
  A(mm, Inline, Inline, 0)                                                                                             \
  A(mmc, Inline, Inline, 0)                                                                                            \
  A(mnary, Inline, Inline, 0)                                                                                          \
  A(mnum, Inline, Inline, 0)                                                                                           \
  A(mphant, Inline, Inline, 0)                                                                                         \
  A(mr, Inline, Inline, 0)                                                                                             \
  A(mrad, Inline, Inline, 0)                                                                                           \
  A(msPre, Inline, Inline, 0)                                                                                          \
  A(msSub, Inline, Inline, 0)                                                                                          \
  A(msSubSup, Inline, Inline, 0)                                                                                       \
  A(msSup, Inline, Inline, 0)                                                                                          \
  A(msub, Inline, Inline, 0)                                                                                           \
  A(msup, Inline, Inline, 0)

enum class TRtfWordId : std::uint16_t {
  None,  // a word not in the table
#define TOM3_RTF_ID(word, id, kind, def) id,
#define TOM3_RTF_ALIAS(word, id, kind, def)
  TOM3_RTF_WORDS(TOM3_RTF_ID, TOM3_RTF_ALIAS)
#undef TOM3_RTF_ALIAS
#undef TOM3_RTF_ID
};

struct TRtfWordInfo {
  std::int32_t Default = 0;  // the parameter when the word has none
  TRtfWordId Id = TRtfWordId::None;
  TRtfWordKind Kind = TRtfWordKind::Unknown;
  std::uint8_t Letters = 0;  // the word's length, for the lookup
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
