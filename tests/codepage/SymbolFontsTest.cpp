/*
 * Checks how symbol fonts are turned into Unicode, in two steps: ForFont picks a table from a font
 * entry's name and charset, and ToUnicode maps a code through that table. The first three tests
 * are driven by data rows, each a case with its expected answer, and cover the choice of table,
 * known characters, and codes that have none. The last test sweeps the whole byte range of every
 * table for characters that may not come out. Nothing is shared between the tests, so they can run
 * in any order.
 */
#include "codepage/TSymbolFonts.h"

#include <QTest>

// Lets the enumeration travel through Qt Test's data columns; it has to stand at global scope,
// before the first addColumn that uses it.
Q_DECLARE_METATYPE(TSymbolFont)

// Which table a font entry takes, and the characters the tables give.
class SymbolFontsTest : public QObject {
  Q_OBJECT

private slots:
  // Charset 2 is the symbol charset, the \fcharset2 of RTF. A known name is enough without it,
  // while a name that merely begins like a known one needs it.
  void AFontEntryFindsItsTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("charset");
    QTest::addColumn<TSymbolFont>("font");
    QTest::newRow("Symbol") << "Symbol" << 2 << TSymbolFont::Symbol;
    QTest::newRow("Symbol without its charset") << "Symbol" << 0 << TSymbolFont::Symbol;
    QTest::newRow("Wingdings") << "Wingdings" << 2 << TSymbolFont::Wingdings;
    QTest::newRow("Wingdings 2") << "Wingdings 2" << 2 << TSymbolFont::Wingdings2;
    QTest::newRow("Wingdings 3 in capitals") << "WINGDINGS 3" << 2 << TSymbolFont::Wingdings3;
    QTest::newRow("Webdings") << "Webdings" << 2 << TSymbolFont::Webdings;
    QTest::newRow("Zapf Dingbats") << "Zapf Dingbats" << 2 << TSymbolFont::ZapfDingbats;
    QTest::newRow("ZapfDingbats, one word") << "ZapfDingbats" << 0 << TSymbolFont::ZapfDingbats;
    QTest::newRow("ITC Zapf Dingbats") << "ITC Zapf Dingbats" << 2 << TSymbolFont::ZapfDingbats;
    QTest::newRow("a PostScript name with \\fcharset2") << "Wingdings-Regular" << 2 << TSymbolFont::Wingdings;
    // Both "Wingdings" and "Wingdings2" begin this name; the longer one has to win, or the text
    // would be read through the wrong table.
    QTest::newRow("the longest name it begins with") << "Wingdings2-Regular" << 2 << TSymbolFont::Wingdings2;
    QTest::newRow("SymbolMT") << "SymbolMT" << 0 << TSymbolFont::Symbol;
    // Begins with "Symbol" just as "SymbolMT" does, but without charset 2 it is taken for an
    // ordinary text font.
    QTest::newRow("a longer name without \\fcharset2") << "Symbolic Sans" << 0 << TSymbolFont::None;
    // The charset alone does not make a symbol font: the name must lead to a table too.
    QTest::newRow("a text font with \\fcharset2") << "Times New Roman" << 2 << TSymbolFont::None;
    QTest::newRow("another symbol font") << "Marlett" << 2 << TSymbolFont::None;
    QTest::newRow("no name") << "" << 2 << TSymbolFont::None;
  }
  void AFontEntryFindsItsTable() {
    QFETCH(QString, name);
    QFETCH(int, charset);
    QFETCH(TSymbolFont, font);
    QCOMPARE(TSymbolFonts::ForFont(name, charset), font);
  }

  // Codes from each font's published mapping, the list bullets Word writes among them.
  void ACodeIsTheCharacterItStandsFor_data() {
    QTest::addColumn<TSymbolFont>("font");
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("character");
    QTest::newRow("Symbol: alpha") << TSymbolFont::Symbol << 0x61u << 0x03B1u;
    QTest::newRow("Symbol: for all") << TSymbolFont::Symbol << 0x22u << 0x2200u;
    QTest::newRow("Symbol: the bullet") << TSymbolFont::Symbol << 0xB7u << 0x2022u;
    // A symbol code may also come moved up by 0xF000: 0xF0B7 is 0xB7 and gives the same bullet as
    // the row above.
    QTest::newRow("Symbol: the bullet at U+F0B7") << TSymbolFont::Symbol << 0xF0B7u << 0x2022u;
    QTest::newRow("Symbol: a digit stays") << TSymbolFont::Symbol << 0x35u << 0x35u;
    QTest::newRow("Symbol: a bracket piece, not private use") << TSymbolFont::Symbol << 0xE6u << 0x239Bu;
    QTest::newRow("Symbol: the euro") << TSymbolFont::Symbol << 0xA0u << 0x20ACu;
    QTest::newRow("Wingdings: square bullet") << TSymbolFont::Wingdings << 0xA7u << 0x25AAu;
    QTest::newRow("Wingdings: check mark") << TSymbolFont::Wingdings << 0xFCu << 0x2713u;
    QTest::newRow("Wingdings: diamond bullet") << TSymbolFont::Wingdings << 0x76u << 0x2756u;
    QTest::newRow("Wingdings: circle bullet") << TSymbolFont::Wingdings << 0x6Cu << 0x26ABu;
    QTest::newRow("Wingdings: arrowhead bullet") << TSymbolFont::Wingdings << 0xD8u << 0x2B9Au;
    // The result takes more than 16 bits, so callers must keep it as a full code point and not cut
    // it to one QChar.
    QTest::newRow("Wingdings: pencil, past the BMP") << TSymbolFont::Wingdings << 0x21u << 0x1F589u;
    QTest::newRow("Wingdings: space") << TSymbolFont::Wingdings << 0x20u << 0x20u;
    QTest::newRow("Wingdings 2: circled one") << TSymbolFont::Wingdings2 << 0x6Au << 0x2460u;
    QTest::newRow("Wingdings 2: ballot box with check") << TSymbolFont::Wingdings2 << 0x52u << 0x2611u;
    QTest::newRow("Wingdings 3: black up-pointing triangle") << TSymbolFont::Wingdings3 << 0x70u << 0x25B2u;
    QTest::newRow("Webdings: the cat") << TSymbolFont::Webdings << 0xF6u << 0x1F408u;
    QTest::newRow("Webdings: spider") << TSymbolFont::Webdings << 0x21u << 0x1F577u;
    QTest::newRow("Zapf Dingbats: pointing hand") << TSymbolFont::ZapfDingbats << 0x2Au << 0x261Bu;
    QTest::newRow("Zapf Dingbats: an ornament, not private use") << TSymbolFont::ZapfDingbats << 0x80u << 0x2768u;
    QTest::newRow("Zapf Dingbats: black circle") << TSymbolFont::ZapfDingbats << 0x6Cu << 0x25CFu;
  }
  void ACodeIsTheCharacterItStandsFor() {
    QFETCH(TSymbolFont, font);
    QFETCH(uint, code);
    QFETCH(uint, character);
    // Compared as plain numbers, so a failure prints both values.
    QCOMPARE(uint(TSymbolFonts::ToUnicode(font, code)), character);
  }

  void ACodeWithoutACharacterGivesNone_data() {
    QTest::addColumn<TSymbolFont>("font");
    QTest::addColumn<uint>("code");
    QTest::newRow("a control code") << TSymbolFont::Symbol << 0x09u;
    // The first value past 0xFF, as 0xF100 below is the first past the moved range 0xF000 to
    // 0xF0FF. Neither may wrap round to a code within the table.
    QTest::newRow("past the byte") << TSymbolFont::Symbol << 0x100u;
    QTest::newRow("past the private codes") << TSymbolFont::Symbol << 0xF100u;
    QTest::newRow("Symbol's empty 0x80 row") << TSymbolFont::Symbol << 0x85u;
    QTest::newRow("the Windows logo Unicode lacks") << TSymbolFont::Wingdings << 0xFFu;
    QTest::newRow("no symbol font") << TSymbolFont::None << 0x41u;
  }
  void ACodeWithoutACharacterGivesNone() {
    QFETCH(TSymbolFont, font);
    QFETCH(uint, code);
    // Zero stands for "no character", so callers have to test for it before they use the result.
    QCOMPARE(uint(TSymbolFonts::ToUnicode(font, code)), 0u);
  }

  // Every character a table gives is a real one: none in the private use area,
  // where the fonts' own codes are, and none a surrogate.
  void NoTableGivesAPrivateOrBrokenCharacter() {
    for (const TSymbolFont font : {TSymbolFont::Symbol, TSymbolFont::Wingdings, TSymbolFont::Wingdings2,
                                   TSymbolFont::Wingdings3, TSymbolFont::Webdings, TSymbolFont::ZapfDingbats}) {
      int mapped = 0;
      // The 224 codes from the space to 0xFF. A code without a character gives 0, which passes the
      // range check and is simply not counted.
      for (char32_t code = 0x20; code <= 0xFF; ++code) {
        const char32_t c = TSymbolFonts::ToUnicode(font, code);
        // Private use is U+E000 to U+F8FF, surrogates are U+D800 to U+DFFF, and 0x10FFFF is the
        // last code point there is. A failure names the code in hex.
        QVERIFY2(!(c >= 0xE000 && c <= 0xF8FF) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF,
                 qPrintable(QString::number(code, 16)));
        mapped += c != 0;
      }
      // Guards against a table that is mostly empty, which the check above would let through: at
      // most 44 of the 224 codes may have no character.
      QVERIFY2(mapped >= 180, qPrintable(QString::number(int(font))));
    }
  }
};

// Runs without an application object, as the lookups need neither a window nor an event loop.
QTEST_APPLESS_MAIN(SymbolFontsTest)
#include "SymbolFontsTest.moc"
