// The text a snippet of rich text gives: the table at the heart of the reader's tests.

#include "rtf/TRtfControlWords.h"
#include "support/RtfSnippets.h"

#include <QTest>

// Checks the plain text that the reader makes of RTF snippets. Text_data lists snippets with the
// text each must give, and Text runs every pair through TextOf. The other two slots work from the
// reader's own word list, the TOM3_RTF_WORDS macro, instead of rows: one looks the words up by
// name, the other puts destination words in a group and checks whether their text shows. A word
// added to that list is therefore looked up without a new row here, while a change in what a
// snippet should give belongs in the table.
class RtfTextTest : public QObject {
  Q_OBJECT

private slots:
  void Text_data();
  void Text();
  void EveryKnownWordIsFound();
  void DestinationsAreKnownWithoutStar();
};

void RtfTextTest::Text_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");

  // Paragraphs: CR LF between them, none after the last.
  QTest::newRow("one paragraph") << Rtf("Hello\\par") << "Hello";
  QTest::newRow("no final par") << Rtf("Hello") << "Hello";
  QTest::newRow("two paragraphs") << Rtf("A\\par B\\par") << "A\r\nB";
  // The first \par ends A and the second ends an empty paragraph, which shows only as the CR LF
  // before it.
  QTest::newRow("empty last paragraph") << Rtf("A\\par\\par") << "A\r\n";
  QTest::newRow("empty document") << QByteArray("{\\rtf1}") << "";
  QTest::newRow("sect page column end paragraphs") << Rtf("A\\sect B\\page C\\column D") << "A\r\nB\r\nC\r\nD";
  QTest::newRow("line ends a paragraph") << Rtf("A\\line B") << "A\r\nB";
  // The string holds a backslash and then a raw line feed; together they act as \par, while the
  // bare CR and LF of the next row are dropped.
  QTest::newRow("backslash newline is par") << Rtf("A\\\nB") << "A\r\nB";
  QTest::newRow("raw CR LF are not text") << Rtf("A\r\nB\rC\nD") << "ABCD";
  QTest::newRow("space after word is eaten") << Rtf("\\b A\\b0  B") << "A B";
  QTest::newRow("literal tab") << Rtf("A\tB") << "A\tB";

  // Characters.
  QTest::newRow("escaped specials") << Rtf("\\{a\\}\\\\") << "{a}\\";
  QTest::newRow("symbols") << Rtf("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote")
                           << QString::fromUtf8("—–•‘’“”");
  QTest::newRow("spaces and joiners") << Rtf("\\emspace\\enspace\\qmspace\\zwj\\zwnj")
                                      << QString::fromUtf16(u"\u2003\u2002\u2005\u200D\u200C");
  QTest::newRow("tab word") << Rtf("A\\tab B") << "A\tB";
  QTest::newRow("nonbreaking space and hyphen") << Rtf("a\\~b\\_c") << QString::fromUtf16(u"a\u00A0b\u2011c");
  QTest::newRow("optional hyphen") << Rtf("ab\\-cd") << QString::fromUtf16(u"ab\u00ADcd");
  QTest::newRow("hex through 1251") << Rtf("\\'cf\\'f0\\'e8") << QString::fromUtf8("При");
  QTest::newRow("hex upper case digits") << Rtf("\\'CF\\'F0") << QString::fromUtf8("Пр");
  QTest::newRow("bad hex is skipped") << Rtf("a\\'zzb") << "azzb";
  // The value is the single digit, 4, and the space that stopped it stays in the text.
  QTest::newRow("one hex digit") << Rtf("a\\'4 b") << QString::fromUtf16(u"a\u0004 b");
  QTest::newRow("font charset beats ansicpg") << Rtf("\\f1\\'e9") << QString::fromUtf8("é");
  QTest::newRow("default font charset") << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset204 X;}}\\'e0}")
                                        << QString::fromUtf8("а");
  QTest::newRow("ansicpg without fonts") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e0}") << QString::fromUtf8("а");
  QTest::newRow("fcharset default uses document page")
      << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 X;}}\\f0\\'e0}") << QString::fromUtf8("а");
  QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QString::fromUtf8("é");
  QTest::newRow("pc 437") << QByteArray("{\\rtf1\\pc \\'82}") << QString::fromUtf8("é");
  QTest::newRow("ansi 1252 quotes") << QByteArray("{\\rtf1\\ansi \\'93x\\'94}") << QString::fromUtf8("“x”");
  // The same byte E9 gives é through font 1 inside the group and й after the brace has brought the
  // earlier font back.
  QTest::newRow("font restored after group") << Rtf("{\\f1\\'e9}\\'e9") << QString::fromUtf8("éй");

  // Unicode escapes and their fallback.
  QTest::newRow("u with fallback") << Rtf("\\u1071?x") << QString::fromUtf8("Яx");
  QTest::newRow("u negative") << Rtf("\\u-4064?") << QString::fromUtf16(u"\uF020");
  QTest::newRow("uc0 no fallback") << Rtf("\\uc0\\u1071 x") << QString::fromUtf8("Яx");
  // Both escapes are fallback, and the second ends after its two digits fa, so x is text.
  QTest::newRow("uc2 skips two hex") << Rtf("\\uc2\\u26085\\'93\\'fax") << QString::fromUtf8("日x");
  QTest::newRow("fallback word counts as one") << Rtf("\\u1071\\'3fx") << QString::fromUtf8("Яx");
  // Three fallback tokens are due, but the closing brace cancels them; otherwise a and b would be
  // eaten.
  QTest::newRow("fallback ends at brace") << Rtf("{\\uc3\\u1071}ab") << QString::fromUtf8("Яab");
  QTest::newRow("uc restored after group") << Rtf("{\\uc2 }\\u1071?x") << QString::fromUtf8("Яx");
  // -10179 is D83D and -8704 is DE00, the two halves of U+1F600. The ? after each is fallback and
  // must not come between them.
  QTest::newRow("surrogate pair") << Rtf("\\u-10179?\\u-8704?") << QString::fromUtf8("😀");
  QTest::newRow("pandoc style") << Rtf("\\u8212-\\u8220\"x\\u8221\"") << QString::fromUtf8("—“x”");

  // Destinations that show nothing.
  QTest::newRow("star destination") << Rtf("a{\\*\\unknown stuff {nested}}b") << "ab";
  // Before a word the reader knows that begins no destination, \* marks nothing.
  QTest::newRow("star known word") << Rtf("a{\\*\\b x}b") << "axb";
  QTest::newRow("star mid-group before a character style") << Rtf("a{\\i0\\*\\cs7 x}b") << "axb";
  QTest::newRow("star mid-group before an unknown word") << Rtf("a{\\b\\*\\xyzzy x}b") << "ab";
  QTest::newRow("star keeps skipping shown-nowhere words") << Rtf("a{\\*\\bkmkstart x}b") << "ab";
  QTest::newRow("character style entry is not style 0")
      << Rtf("{\\stylesheet{\\fs24 Normal;}{\\cs7\\fs72 Big;}}\\s0 x") << "x";
  QTest::newRow("info") << Rtf("{\\info{\\title T}{\\author A}}x") << "x";
  QTest::newRow("stylesheet") << Rtf("{\\stylesheet{\\s0 Normal;}}x") << "x";
  QTest::newRow("header footer") << Rtf("{\\header H\\par}{\\footerr F}x") << "x";
  // A note's text follows the body, a paragraph of its own.
  QTest::newRow("footnote") << Rtf("a{\\footnote note}b") << "ab\r\nnote";
  // \chftn in the body counts up to 1 and 2. Inside a note it repeats that note's number, so the
  // second note, which has no \chftn of its own, shows only y.
  QTest::newRow("footnote numbers") << Rtf("a{\\super\\chftn}{\\footnote\\chftn x}b{\\chftn}{\\footnote y}")
                                    << "a1b2\r\n1x\r\ny";
  // A picture is one object character, so positions after it stay those the view shows.
  QTest::newRow("picture") << Rtf("a{\\pict\\pngblip 89504e47}b") << "a\uFFFCb";
  // The four bytes after \bin4 and its space, }{{\, are data; the next brace is the one that
  // closes the picture.
  QTest::newRow("picture with bin and braces") << Rtf("a{\\pict\\bin4 }{{\\}b") << "a\uFFFCb";
  QTest::newRow("bin in body") << Rtf("a\\bin3 xyzb") << "ab";
  QTest::newRow("bin negative") << Rtf("a\\bin-5 b") << "ab";
  // Both groups carry the same picture for different readers, so one object character is expected,
  // not two.
  QTest::newRow("shppict and nonshppict") << Rtf("a{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}b") << "a\uFFFCb";
  // The box text is written twice, in \shptxt and again under \shprslt, and must appear once. Its
  // \par ends the paragraph that Before began, hence the CR LF ahead of the last words.
  QTest::newRow("text box where it stands")
      << Rtf("Before {\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Inside\\par}}"
             "{\\shprslt{\\*\\do\\dptxbx{\\dptxbxtext Inside}}}} after.")
      << "Before Inside\r\n after.";
  QTest::newRow("a shape's picture shows once")
      << Rtf("a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}{\\shprslt{\\pict\\pngblip 00}}}b")
      << "a\uFFFCb";
  QTest::newRow("hidden picture") << Rtf("a{\\v{\\pict 00}}b") << "ab";
  QTest::newRow("object shows result") << Rtf("{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result R}}")
                                       << "R";
  QTest::newRow("field shows result") << Rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}") << "shown";
  QTest::newRow("field instruction without star") << Rtf("{\\field{\\fldinst INCLUDETEXT \"f\"}{\\fldrslt R}}") << "R";
  QTest::newRow("themedata and datastore")
      << Rtf("{\\*\\themedata 504b}{\\*\\datastore 01}{\\*\\latentstyles x}x") << "x";
  QTest::newRow("list table") << Rtf("{\\*\\listtable{\\list{\\listlevel{\\leveltext x;}}}}x") << "x";
  QTest::newRow("list text shows") << Rtf("{\\listtext 1.\\tab}Item") << "1.\tItem";
  QTest::newRow("hidden text") << Rtf("a{\\v hidden}b\\v c\\v0 d") << "abd";
  QTest::newRow("bookmarks") << Rtf("a{\\*\\bkmkstart x}b{\\*\\bkmkend x}") << "ab";
  QTest::newRow("font table text not shown") << Rtf("x") << "x";
  // \pict normally skips to the end of its group; in the outermost group that would drop the whole
  // document, so there the word has no effect.
  QTest::newRow("skip word in root group is ignored") << QByteArray("{\\rtf1 \\pict a}") << "a";

  // Capitals as shown text.
  // Capitals are drawn: the text keeps the letters as written.
  QTest::newRow("caps") << Rtf("{\\caps abc \\'e0}d") << QString::fromUtf8("abc аd");
  QTest::newRow("scaps") << Rtf("{\\scaps ab}c") << "abc";

  // Tables: a row is one line, cells separated by a tab.
  QTest::newRow("row") << Rtf("\\trowd\\cellx100\\cellx200\\pard\\intbl A\\cell B\\cell\\row") << "A\tB";
  // Each definition names one cell edge but two \cell marks follow: the marks decide how many
  // cells the line has.
  QTest::newRow("rows") << Rtf("\\trowd\\cellx1\\intbl A\\cell B\\cell\\row\\trowd\\cellx1\\intbl C\\cell D\\cell\\row")
                        << "A\tB\r\nC\tD";
  QTest::newRow("row then paragraph") << Rtf("\\trowd\\cellx1\\intbl A\\cell\\row\\pard B\\par") << "A\r\nB";
  QTest::newRow("paragraph then row") << Rtf("P\\par\\trowd\\cellx1\\intbl A\\cell\\row") << "P\r\nA";
  QTest::newRow("empty cells") << Rtf("\\trowd\\intbl \\cell\\cell X\\cell\\row") << "\t\tX";
  QTest::newRow("row reuses last definition")
      << Rtf("\\trowd\\cellx5\\intbl A\\cell\\row\\intbl B\\cell\\row") << "A\r\nB";
  QTest::newRow("paragraphs in a cell") << Rtf("\\intbl A\\par B\\cell C\\cell\\row") << "A\r\nB\tC";
  // pandoc's shape: the paragraph mark and the cell mark each end a paragraph.
  QTest::newRow("par before cell mark") << Rtf("{\\pard\\intbl A\\par}\\cell{\\pard\\intbl B\\par}\\cell\\row")
                                        << "A\r\n\tB\r\n";
  QTest::newRow("row definition after cells") << Rtf("\\intbl A\\cell B\\cell{\\trowd\\cellx1\\cellx2\\row}") << "A\tB";
  // \pard without \intbl leaves the table, so the open row is closed there and After starts a new
  // line.
  QTest::newRow("missing row end") << Rtf("\\intbl A\\cell B\\cell\\pard After\\par") << "A\tB\r\nAfter";
  QTest::newRow("cells without intbl") << Rtf("\\pard A\\cell B\\cell\\row") << "A\tB";
  QTest::newRow("tab inside a cell") << Rtf("\\intbl A\\tab a\\cell B\\cell\\row") << "A\ta\tB";
  QTest::newRow("stray row") << Rtf("A\\par\\row B") << "A\r\nB";
  QTest::newRow("double row end") << Rtf("\\intbl A\\cell\\row\\row\\pard B") << "A\r\nB";
  // A, x and y share a line because nested cells are separated like outer ones. \nestrow ends that
  // line, the \par under \nonesttables adds none, and the empty paragraph of the outer cell comes
  // last.
  QTest::newRow("nested table flattened")
      << Rtf("\\intbl A\\cell\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1\\nestrow}"
             "{\\nonesttables\\par}\\intbl\\itap1\\cell\\row")
      << "A\tx\ty\r\n";
  QTest::newRow("nested rows become lines")
      << Rtf("\\intbl x\\nestcell{\\*\\nesttableprops\\nestrow}y\\nestcell{\\*\\nesttableprops\\nestrow}\\cell\\row")
      << "x\r\ny\r\n";
  QTest::newRow("table at end keeps last row") << Rtf("\\intbl A\\cell B") << "A\tB";

  // Damaged files: as much as can be understood.
  QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b bold {\\i both") << "bold both";
  QTest::newRow("truncated in word") << QByteArray("{\\rtf1 text\\pa") << "text";
  QTest::newRow("truncated in hex") << QByteArray("{\\rtf1 text\\'") << "text";
  QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 text\\") << "text";
  QTest::newRow("truncated in skipped group") << QByteArray("{\\rtf1 text{\\*\\foo bar") << "text";
  QTest::newRow("truncated in font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
  // The brace that closes the outermost group ends the document.
  QTest::newRow("text after the root group") << QByteArray("{\\rtf1 a}b}c") << "a";
  QTest::newRow("a second document after the first") << QByteArray("{\\rtf1 a}\r\n{\\rtf1 b}") << "a";
  // The explicit length keeps the zero byte in the data: 9 bytes of document, CR, LF, the written
  // zero and the literal's own terminator make 13.
  QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}\r\n\0", 13) << "a";
  QTest::newRow("unknown words ignored") << Rtf("\\foo\\bar12 a\\baz-3 b") << "ab";
  QTest::newRow("minus without digits is text") << Rtf("\\li- a") << "- a";
  QTest::newRow("overlong word") << Rtf("\\" + QByteArray(100, 'x') + " a") << "a";
  QTest::newRow("huge parameter") << Rtf("\\fs99999999999999999999 a\\li-99999999999999 b") << "ab";
  // Constructs real files trip on.
  QTest::newRow("destination without star") << Rtf("{\\wgrffmtfilter 2450}{\\xmlnstbl {\\xmlns1 u}}x") << "x";
  // Byte 80 tells the code pages apart, since it is А in Mac Cyrillic but Ђ in 1251; E0 is а in
  // both.
  QTest::newRow("ansicpg Mac Cyrillic") << QByteArray("{\\rtf1\\ansi\\ansicpg10007 \\'80\\'e0}")
                                        << QString::fromUtf8("Аа");
  // Two escapes make one character here, 82 A0 in Shift-JIS, so bytes have to be collected before
  // they are decoded.
  QTest::newRow("ansicpg Mac Japanese") << QByteArray("{\\rtf1\\ansi\\ansicpg10001 \\'82\\'a0}")
                                        << QString::fromUtf8("あ");
  QTest::newRow("fcharset Mac Shift-JIS")
      << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0\\'93\\'fa}")
      << QString::fromUtf8("あ日");
  // Word writes a symbol font's characters as \uN at U+F0xx with the byte as fallback.
  QTest::newRow("symbol font u at F0xx is its character")
      << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\u-3913\\'b7\\'b7\\u61473 ?}")
      << QString::fromUtf16(u"\u2022\u2022!");
  // -3913 is F0B7. A symbol font would turn it into the character of byte B7; with charset 0 it is
  // kept.
  QTest::newRow("F0xx kept in other fonts")
      << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset0 X;}}\\f1\\u-3913 ?}") << QString::fromUtf16(u"\uF0B7");
  // -4096 is F000, whose low byte is zero: it stays as written even in a symbol font.
  QTest::newRow("symbol font keeps other u")
      << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\u945 ?\\u-4096 ?}")
      << QString::fromUtf16(u"\u03B1\uF000");
  QTest::newRow("fcharset Mac Cyrillic") << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset89 X;}}\\f0 \\'80}")
                                         << QString::fromUtf8("А");
  QTest::newRow("upr takes the unicode half")
      << Rtf("a{\\upr{\\b ansi ?}{\\*\\ud{uni \\u1071?}}}b") << QString::fromUtf8("auni Яb");
  // 74 is the letter J, which Wingdings draws as a smiling face; the instruction is used because
  // the result is empty.
  QTest::newRow("symbol field with empty result")
      << Rtf("a{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt}}b") << QString::fromUtf8("a☺b");
  QTest::newRow("symbol field without result") << Rtf("{\\field{\\*\\fldinst SYMBOL 0x41 \\\\s 10}}") << "A";
  QTest::newRow("symbol field in unicode")
      << Rtf("{\\field{\\*\\fldinst SYMBOL 8226 \\\\u}{\\fldrslt }}") << QString::fromUtf8("•");
  // A result that has text wins over the instruction: 74 is J, yet B is shown.
  QTest::newRow("field result as written")
      << Rtf("{\\field{\\*\\fldinst SYMBOL 74}{\\fldrslt B}}{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}") << "B7";
  // \ftnalt turns a note into an endnote. The two kinds have separate counters, so the marks run
  // 1, 1, 2, 2, while the notes themselves follow the body in the order they were met.
  QTest::newRow("footnotes and endnotes count apart")
      << Rtf("a{\\super\\chftn}{\\footnote{\\super\\chftn} n}b{\\super\\chftn}{\\footnote \\ftnalt{\\super\\chftn} e}"
             "c{\\super\\chftn}{\\*\\footnote n}d{\\super\\chftn}{\\footnote\\ftnalt e}")
      << "a1b1c2d2\r\n1 n\r\n1 e\r\nn\r\ne";
  // Footnotes are lettered from 3, giving c and d; endnotes are upper-case Roman from 4, giving IV
  // and V. Between the body letters that reads a c, b IV, c d, d V.
  QTest::newRow("note formats and starts")
      << Rtf("\\ftnnalc\\aftnnruc\\ftnstart3\\aftnstart4 a\\chftn{\\footnote n}b\\chftn{\\footnote\\ftnalt e}"
             "c\\chftn{\\footnote n}d\\chftn{\\footnote\\ftnalt e}")
      << "acbIVcddV\r\nn\r\ne\r\nn\r\ne";
  QTest::newRow("chicago and roman notes")
      << Rtf("\\ftnnchi\\aftnnrlc a\\chftn{\\footnote n}\\chftn{\\footnote n}\\chftn{\\footnote\\ftnalt e}")
      << QString::fromUtf8("a*†i\r\nn\r\nn\r\ne");
  // The fallback of \\uN counts text bytes, \\'hh, control words and control
  // symbols one each; a brace ends it.
  QTest::newRow("a control word as the fallback") << Rtf("\\uc1\\u8226 \\tab x") << QString::fromUtf8("•x");
  // \'95 and \~ are one token each, which uses up the two.
  QTest::newRow("fallback of two") << Rtf("\\uc2\\u8226\\'95\\~x") << QString::fromUtf8("•x");
  QTest::newRow("a brace ends the fallback") << Rtf("\\uc3\\u8226{x}y") << QString::fromUtf8("•xy");
  QTest::newRow("hidden text stays hidden") << Rtf("{\\v a\\~b\\_c\\-d\\u1071?\\tab}e") << "e";
  QTest::newRow("whitespace before header") << QByteArray(" \r\n\t{\\rtf1 a}") << "a";
  QTest::newRow("byte-order mark before header") << QByteArray("\xEF\xBB\xBF{\\rtf1 a}") << "a";
}

void RtfTextTest::Text() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QCOMPARE(TextOf(rtf), text);
}

void RtfTextTest::EveryKnownWordIsFound() {
  // The lookup's hash, head and probing against the whole table, and a few
  // near misses that must stay unknown.
#define TOM3_CHECK_WORD(word, id, kind, def)                                                                           \
  {                                                                                                                    \
    const std::string_view name(#word);                                                                                \
    const TRtfWordInfo& info = LookupRtfWord(name, RtfWordHead(name));                                                 \
    QVERIFY2(info.Id == TRtfWordId::id && info.Kind == TRtfWordKind::kind, #word);                                     \
    QCOMPARE(info.Default, def);                                                                                       \
  }
  // The list takes two macros and both are the same check, so entries of either sort are tested.
  // QVERIFY2 and QCOMPARE return from the slot on failure, so the first bad word ends the run;
  // QVERIFY2 names it in the message.
  TOM3_RTF_WORDS(TOM3_CHECK_WORD, TOM3_CHECK_WORD)
#undef TOM3_CHECK_WORD
  for (const std::string_view miss : {"pa", "parx", "cellxx", "listoverridetabl", "listoverridetablex", "B"}) {
    // The misses lie close to known words: pa lacks a letter of par, parx has one too many, and B
    // differs from b only in case.
    QCOMPARE(LookupRtfWord(miss, RtfWordHead(miss)).Id, TRtfWordId::None);
  }
}

void RtfTextTest::DestinationsAreKnownWithoutStar() {
  // Damaged files leave out the \\*: every destination that shows nothing is
  // still skipped, and one whose text is part of the text still shows it.
#define TOM3_CHECK_DESTINATION(word, id, kind, def)                                                                    \
  if (TRtfWordKind::kind == TRtfWordKind::Skip && TRtfWordId::id != TRtfWordId::Footnote) {                            \
    QVERIFY2(TextOf(Rtf("{\\" #word " inside}x")) == QStringLiteral("x"), #word);                                      \
  } else if (TRtfWordKind::kind == TRtfWordKind::Inline) {                                                             \
    QVERIFY2(TextOf(Rtf("{\\" #word " inside}x")) == QStringLiteral("insidex"), #word);                                \
    QVERIFY2(TextOf(Rtf("{\\*\\" #word " inside}x")) == QStringLiteral("x"), #word);                                   \
  }
  // The kinds are constants, so each word takes at most one branch, and words of any other kind
  // are not tested. Footnote is left out of the first branch because its text follows the body
  // instead of vanishing. An Inline word shows its text in a plain group but hides it after \*, as
  // the third check demands.
  TOM3_RTF_WORDS(TOM3_CHECK_DESTINATION, TOM3_CHECK_DESTINATION)
#undef TOM3_CHECK_DESTINATION
}

// The test class is declared in this source file, so the moc output is included below it; without
// it the Q_OBJECT members would have no definition. No application object is created.
QTEST_APPLESS_MAIN(RtfTextTest)
#include "RtfTextTest.moc"
