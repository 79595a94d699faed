#pragma once

#include <cstdint>
#include <string_view>

// How the reader treats a control word; one handler per kind.
enum class TRtfWordKind : std::uint8_t {
  Unknown,      // not in the table: ignored, or its group skipped after \*
  Flag,         // acts without a parameter (\par, \pard, \trowd)
  Toggle,       // on, or off with parameter 0 (\b, \b0)
  Value,        // takes a number, the default when absent (\fs24, \li)
  Destination,  // starts a group whose text goes somewhere other than the body
  Skip,         // a destination that shows nothing: its group is skipped unread
  Symbol,       // stands for one character, its default parameter (\emdash)
};

// X(word, id, kind, default parameter). Every word the reader acts on or knows
// to skip; a word not listed is unknown.
#define TOM3_RTF_WORDS(X)                                   \
  /* document and its code page */                          \
  X(rtf, Rtf, Flag, 1)                                      \
  X(ansi, Ansi, Flag, 0)                                    \
  X(mac, Mac, Flag, 0)                                      \
  X(pc, Pc, Flag, 0)                                        \
  X(pca, Pca, Flag, 0)                                      \
  X(ansicpg, AnsiCpg, Value, 1252)                          \
  X(deff, Deff, Value, 0)                                   \
  X(uc, Uc, Value, 1)                                       \
  X(u, U, Value, 0)                                         \
  X(bin, Bin, Value, 0)                                     \
  /* tables of the header */                                \
  X(fonttbl, FontTbl, Destination, 0)                       \
  X(colortbl, ColorTbl, Destination, 0)                     \
  X(fcharset, FCharset, Value, 0)                           \
  X(cpg, Cpg, Value, 0)                                     \
  X(fnil, FNil, Flag, 0)                                    \
  X(froman, FRoman, Flag, 0)                                \
  X(fswiss, FSwiss, Flag, 0)                                \
  X(fmodern, FModern, Flag, 0)                              \
  X(fscript, FScript, Flag, 0)                              \
  X(fdecor, FDecor, Flag, 0)                                \
  X(ftech, FTech, Flag, 0)                                  \
  X(fbidi, FBidi, Flag, 0)                                  \
  X(red, Red, Value, 0)                                     \
  X(green, Green, Value, 0)                                 \
  X(blue, Blue, Value, 0)                                   \
  /* fields and objects: only the result shows */           \
  X(fldrslt, FldRslt, Destination, 0)                       \
  X(result, Result, Destination, 0)                         \
  /* paragraph and section ends */                          \
  X(par, Par, Flag, 0)                                      \
  X(sect, Sect, Flag, 0)                                    \
  X(page, Page, Flag, 0)                                    \
  X(line, Line, Flag, 0)                                    \
  X(column, Column, Flag, 0)                                \
  X(softline, SoftLine, Flag, 0)                            \
  /* character format */                                    \
  X(plain, Plain, Flag, 0)                                  \
  X(b, B, Toggle, 1)                                        \
  X(i, I, Toggle, 1)                                        \
  X(strike, Strike, Toggle, 1)                              \
  X(striked, StrikeD, Toggle, 1)                            \
  X(ul, Ul, Toggle, 1)                                      \
  X(uld, UlD, Toggle, 1)                                    \
  X(uldash, UlDash, Toggle, 1)                              \
  X(uldashd, UlDashD, Toggle, 1)                            \
  X(uldashdd, UlDashDd, Toggle, 1)                          \
  X(ulldash, UlLDash, Toggle, 1)                            \
  X(ulthdash, UlThDash, Toggle, 1)                          \
  X(ulthd, UlThD, Toggle, 1)                                \
  X(uldb, UlDb, Toggle, 1)                                  \
  X(ulth, UlTh, Toggle, 1)                                  \
  X(ulw, UlW, Toggle, 1)                                    \
  X(ulwave, UlWave, Toggle, 1)                              \
  X(ulhwave, UlHWave, Toggle, 1)                            \
  X(ululdbwave, UlUlDbWave, Toggle, 1)                      \
  X(ulnone, UlNone, Flag, 0)                                \
  X(super, Super, Flag, 0)                                  \
  X(sub, Sub, Flag, 0)                                      \
  X(nosupersub, NoSuperSub, Flag, 0)                        \
  X(up, Up, Value, 6)                                       \
  X(dn, Dn, Value, 6)                                       \
  X(f, F, Value, 0)                                         \
  X(fs, Fs, Value, 24)                                      \
  X(cf, Cf, Value, 0)                                       \
  X(cb, Cb, Value, 0)                                       \
  X(highlight, Highlight, Value, 0)                         \
  X(chcbpat, ChCbPat, Value, 0)                             \
  X(v, V, Toggle, 1)                                        \
  X(caps, Caps, Toggle, 1)                                  \
  X(scaps, SCaps, Toggle, 1)                                \
  /* paragraph format */                                    \
  X(pard, Pard, Flag, 0)                                    \
  X(ql, Ql, Flag, 0)                                        \
  X(qc, Qc, Flag, 0)                                        \
  X(qr, Qr, Flag, 0)                                        \
  X(qj, Qj, Flag, 0)                                        \
  X(qd, Qd, Flag, 0)                                        \
  X(li, Li, Value, 0)                                       \
  X(lin, Lin, Value, 0)                                     \
  X(ri, Ri, Value, 0)                                       \
  X(rin, Rin, Value, 0)                                     \
  X(fi, Fi, Value, 0)                                       \
  X(sb, Sb, Value, 0)                                       \
  X(sa, Sa, Value, 0)                                       \
  X(tx, Tx, Value, 0)                                       \
  X(tb, Tb, Value, 0)                                       \
  X(tqc, Tqc, Flag, 0)                                      \
  X(tqr, Tqr, Flag, 0)                                      \
  X(tqdec, TqDec, Flag, 0)                                  \
  /* tables */                                              \
  X(intbl, InTbl, Flag, 0)                                  \
  X(itap, Itap, Value, 1)                                   \
  X(cell, Cell, Flag, 0)                                    \
  X(row, Row, Flag, 0)                                      \
  X(nestcell, NestCell, Flag, 0)                            \
  X(nestrow, NestRow, Flag, 0)                              \
  X(trowd, TRowD, Flag, 0)                                  \
  X(trgaph, TrGaph, Value, 0)                               \
  X(trleft, TrLeft, Value, 0)                               \
  X(trql, TrQl, Flag, 0)                                    \
  X(trqc, TrQc, Flag, 0)                                    \
  X(trqr, TrQr, Flag, 0)                                    \
  X(cellx, CellX, Value, 0)                                 \
  X(clbrdrt, ClBrdrT, Flag, 0)                              \
  X(clbrdrl, ClBrdrL, Flag, 0)                              \
  X(clbrdrb, ClBrdrB, Flag, 0)                              \
  X(clbrdrr, ClBrdrR, Flag, 0)                              \
  X(trbrdrt, OtherBorder, Flag, 0)                          \
  X(trbrdrl, OtherBorder, Flag, 0)                          \
  X(trbrdrb, OtherBorder, Flag, 0)                          \
  X(trbrdrr, OtherBorder, Flag, 0)                          \
  X(trbrdrh, OtherBorder, Flag, 0)                          \
  X(trbrdrv, OtherBorder, Flag, 0)                          \
  X(brdrt, OtherBorder, Flag, 0)                            \
  X(brdrl, OtherBorder, Flag, 0)                            \
  X(brdrb, OtherBorder, Flag, 0)                            \
  X(brdrr, OtherBorder, Flag, 0)                            \
  X(box, OtherBorder, Flag, 0)                              \
  X(brdrbtw, OtherBorder, Flag, 0)                          \
  X(brdrbar, OtherBorder, Flag, 0)                          \
  X(chbrdr, OtherBorder, Flag, 0)                           \
  X(brdrs, BrdrS, Flag, 0)                                  \
  X(brdrhair, BrdrS, Flag, 0)                               \
  X(brdrsh, BrdrS, Flag, 0)                                 \
  X(brdrtriple, BrdrS, Flag, 0)                             \
  X(brdrinset, BrdrS, Flag, 0)                              \
  X(brdroutset, BrdrS, Flag, 0)                             \
  X(brdremboss, BrdrS, Flag, 0)                             \
  X(brdrengrave, BrdrS, Flag, 0)                            \
  X(brdrwavy, BrdrS, Flag, 0)                               \
  X(brdrth, BrdrTh, Flag, 0)                                \
  X(brdrdb, BrdrDb, Flag, 0)                                \
  X(brdrdot, BrdrDot, Flag, 0)                              \
  X(brdrdash, BrdrDash, Flag, 0)                            \
  X(brdrdashsm, BrdrDash, Flag, 0)                          \
  X(brdrdashd, BrdrDash, Flag, 0)                           \
  X(brdrdashdd, BrdrDash, Flag, 0)                          \
  X(brdrnone, BrdrNone, Flag, 0)                            \
  X(brdrnil, BrdrNone, Flag, 0)                             \
  X(brdrtbl, BrdrNone, Flag, 0)                             \
  X(brdrw, BrdrW, Value, 0)                                 \
  X(brdrcf, BrdrCf, Value, 0)                               \
  X(clcbpat, ClCbPat, Value, 0)                             \
  X(clcfpat, ClCfPat, Value, 0)                             \
  X(clshdng, ClShdng, Value, 0)                             \
  X(clmgf, ClMgf, Flag, 0)                                  \
  X(clmrg, ClMrg, Flag, 0)                                  \
  X(clvmgf, ClVmgf, Flag, 0)                                \
  X(clvmrg, ClVmrg, Flag, 0)                                \
  X(clvertalt, ClVertAlT, Flag, 0)                          \
  X(clvertalc, ClVertAlC, Flag, 0)                          \
  X(clvertalb, ClVertAlB, Flag, 0)                          \
  /* characters */                                          \
  X(tab, Char, Symbol, 0x0009)                              \
  X(emdash, Char, Symbol, 0x2014)                           \
  X(endash, Char, Symbol, 0x2013)                           \
  X(emspace, Char, Symbol, 0x2003)                          \
  X(enspace, Char, Symbol, 0x2002)                          \
  X(qmspace, Char, Symbol, 0x2005)                          \
  X(bullet, Char, Symbol, 0x2022)                           \
  X(lquote, Char, Symbol, 0x2018)                           \
  X(rquote, Char, Symbol, 0x2019)                           \
  X(ldblquote, Char, Symbol, 0x201C)                        \
  X(rdblquote, Char, Symbol, 0x201D)                        \
  X(zwj, Char, Symbol, 0x200D)                              \
  X(zwnj, Char, Symbol, 0x200C)                             \
  X(zwbo, Char, Symbol, 0x200B)                             \
  X(ltrmark, Char, Symbol, 0x200E)                          \
  X(rtlmark, Char, Symbol, 0x200F)                          \
  /* destinations that show nothing */                      \
  X(info, Skipped, Skip, 0)                                 \
  X(stylesheet, StyleSheet, Destination, 0)                 \
  X(s, S, Value, 0)                                         \
  X(listtable, Skipped, Skip, 0)                            \
  X(listoverridetable, Skipped, Skip, 0)                    \
  X(revtbl, Skipped, Skip, 0)                               \
  X(rsidtbl, Skipped, Skip, 0)                              \
  X(generator, Skipped, Skip, 0)                            \
  X(filetbl, Skipped, Skip, 0)                              \
  X(pgdsctbl, Skipped, Skip, 0)                             \
  X(themedata, Skipped, Skip, 0)                            \
  X(colorschememapping, Skipped, Skip, 0)                   \
  X(datastore, Skipped, Skip, 0)                            \
  X(latentstyles, Skipped, Skip, 0)                         \
  X(xmlnstbl, Skipped, Skip, 0)                             \
  X(mmathPr, Skipped, Skip, 0)                              \
  X(pict, Skipped, Skip, 0)                                 \
  X(shppict, Skipped, Skip, 0)                              \
  X(nonshppict, Skipped, Skip, 0)                           \
  X(objdata, Skipped, Skip, 0)                              \
  X(objclass, Skipped, Skip, 0)                             \
  X(objname, Skipped, Skip, 0)                              \
  X(fldinst, Skipped, Skip, 0)                              \
  X(header, Skipped, Skip, 0)                               \
  X(headerl, Skipped, Skip, 0)                              \
  X(headerr, Skipped, Skip, 0)                              \
  X(headerf, Skipped, Skip, 0)                              \
  X(footer, Skipped, Skip, 0)                               \
  X(footerl, Skipped, Skip, 0)                              \
  X(footerr, Skipped, Skip, 0)                              \
  X(footerf, Skipped, Skip, 0)                              \
  X(footnote, Footnote, Skip, 0)                            \
  X(chftn, ChFtn, Flag, 0)                                  \
  X(annotation, Skipped, Skip, 0)                           \
  X(atnid, Skipped, Skip, 0)                                \
  X(atnauthor, Skipped, Skip, 0)                            \
  X(atndate, Skipped, Skip, 0)                              \
  X(xe, Skipped, Skip, 0)                                   \
  X(tc, Skipped, Skip, 0)                                   \
  X(tcn, Skipped, Skip, 0)                                  \
  X(bkmkstart, Skipped, Skip, 0)                            \
  X(bkmkend, Skipped, Skip, 0)                              \
  X(pn, Skipped, Skip, 0)                                   \
  X(pnseclvl, Skipped, Skip, 0)                             \
  X(pntxta, Skipped, Skip, 0)                               \
  X(pntxtb, Skipped, Skip, 0)                               \
  X(template, Skipped, Skip, 0)                             \
  X(docvar, Skipped, Skip, 0)                               \
  X(userprops, Skipped, Skip, 0)                            \
  X(private, Skipped, Skip, 0)                              \
  X(ftnsep, Skipped, Skip, 0)                               \
  X(ftnsepc, Skipped, Skip, 0)                              \
  X(ftncn, Skipped, Skip, 0)                                \
  X(aftnsep, Skipped, Skip, 0)                              \
  X(aftnsepc, Skipped, Skip, 0)                             \
  X(aftncn, Skipped, Skip, 0)                               \
  X(fchars, Skipped, Skip, 0)                               \
  X(lchars, Skipped, Skip, 0)                               \
  X(listpicture, Skipped, Skip, 0)                          \
  X(panose, Skipped, Skip, 0)                               \
  X(falt, Skipped, Skip, 0)                                 \
  X(fontemb, Skipped, Skip, 0)                              \
  X(fontfile, Skipped, Skip, 0)                             \
  X(nesttableprops, NestTableProps, Destination, 0)         \
  X(nonesttables, Skipped, Skip, 0)

enum class TRtfWordId : std::uint8_t {
  None,  // a word not in the table
  Rtf,  // \rtf
  Ansi,  // \ansi
  Mac,  // \mac
  Pc,  // \pc
  Pca,  // \pca
  AnsiCpg,  // \ansicpg
  Deff,  // \deff
  Uc,  // \uc
  U,  // \u
  Bin,  // \bin
  FontTbl,  // \fonttbl
  ColorTbl,  // \colortbl
  FCharset,  // \fcharset
  Cpg,  // \cpg
  FNil,  // \fnil
  FRoman,  // \froman
  FSwiss,  // \fswiss
  FModern,  // \fmodern
  FScript,  // \fscript
  FDecor,  // \fdecor
  FTech,  // \ftech
  FBidi,  // \fbidi
  Red,  // \red
  Green,  // \green
  Blue,  // \blue
  FldRslt,  // \fldrslt
  Result,  // \result
  Par,  // \par
  Sect,  // \sect
  Page,  // \page
  Line,  // \line
  Column,  // \column
  SoftLine,  // \softline
  Plain,  // \plain
  B,  // \b
  I,  // \i
  Strike,  // \strike
  StrikeD,  // \striked
  Ul,  // \ul
  UlD,  // \uld
  UlDash,  // \uldash
  UlDashD,  // \uldashd
  UlDashDd,  // \uldashdd
  UlLDash,  // \ulldash
  UlThDash,  // \ulthdash
  UlThD,  // \ulthd
  UlDb,  // \uldb
  UlTh,  // \ulth
  UlW,  // \ulw
  UlWave,  // \ulwave
  UlHWave,  // \ulhwave
  UlUlDbWave,  // \ululdbwave
  UlNone,  // \ulnone
  Super,  // \super
  Sub,  // \sub
  NoSuperSub,  // \nosupersub
  Up,  // \up
  Dn,  // \dn
  F,  // \f
  Fs,  // \fs
  Cf,  // \cf
  Cb,  // \cb
  Highlight,  // \highlight
  ChCbPat,  // \chcbpat
  V,  // \v
  Caps,  // \caps
  SCaps,  // \scaps
  Pard,  // \pard
  Ql,  // \ql
  Qc,  // \qc
  Qr,  // \qr
  Qj,  // \qj
  Qd,  // \qd
  Li,  // \li
  Lin,  // \lin
  Ri,  // \ri
  Rin,  // \rin
  Fi,  // \fi
  Sb,  // \sb
  Sa,  // \sa
  Tx,  // \tx
  Tb,  // \tb
  Tqc,  // \tqc
  Tqr,  // \tqr
  TqDec,  // \tqdec
  InTbl,  // \intbl
  Itap,  // \itap
  Cell,  // \cell
  Row,  // \row
  NestCell,  // \nestcell
  NestRow,  // \nestrow
  TRowD,  // \trowd
  TrGaph,  // \trgaph
  TrLeft,  // \trleft
  TrQl,  // \trql
  TrQc,  // \trqc
  TrQr,  // \trqr
  CellX,  // \cellx
  ClBrdrT,  // \clbrdrt
  ClBrdrL,  // \clbrdrl
  ClBrdrB,  // \clbrdrb
  ClBrdrR,  // \clbrdrr
  OtherBorder,  // a border of a row, paragraph or character: not drawn
  BrdrS,  // \brdrs, \brdrhair, \brdrsh, \brdrtriple, \brdrinset, \brdroutset, \brdremboss, \brdrengrave, \brdrwavy
  BrdrTh,  // \brdrth
  BrdrDb,  // \brdrdb
  BrdrDot,  // \brdrdot
  BrdrDash,  // \brdrdash, \brdrdashsm, \brdrdashd, \brdrdashdd
  BrdrNone,  // \brdrnone, \brdrnil, \brdrtbl
  BrdrW,  // \brdrw
  BrdrCf,  // \brdrcf
  ClCbPat,  // \clcbpat
  ClCfPat,  // \clcfpat
  ClShdng,  // \clshdng
  ClMgf,  // \clmgf
  ClMrg,  // \clmrg
  ClVmgf,  // \clvmgf
  ClVmrg,  // \clvmrg
  ClVertAlT,  // \clvertalt
  ClVertAlC,  // \clvertalc
  ClVertAlB,  // \clvertalb
  Char,  // one of the character symbols: the parameter is the character
  Skipped,  // a destination skipped unread
  NestTableProps,  // \nesttableprops: a nested row's definition, read only for its \nestrow
  Footnote,  // \footnote: skipped, but counted for the reference marks
  StyleSheet,  // \stylesheet: read for the formats of the paragraph styles
  S,         // \s: a paragraph style, defined in the style sheet or applied in the text
  ChFtn,     // \chftn: the number of the footnote that follows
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
