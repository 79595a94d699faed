// The tokenizer alone: the tokens a few bytes give, a control word read the
// same whether its letters are gathered eight at a time or one by one, and
// the groups and hex runs it passes over or takes whole.

#include "rtf/TRtfTokenizer.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

namespace {

const unsigned char* Bytes(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// The tokens of bytes, one word each: W:word's length:param(+ when written),
// T:text, H:byte, S:symbol, O, C.
QString Tokens(const QByteArray& bytes) {
  TRtfTokenizer tokens(Bytes(bytes), Bytes(bytes) + bytes.size());
  QStringList out;
  for (TRtfToken token = tokens.Next(); token.Type != TRtfTokenType::End; token = tokens.Next()) {
    switch (token.Type) {
    case TRtfTokenType::End: break;
    case TRtfTokenType::Text:
      out << QStringLiteral("T:") + QString::fromLatin1(reinterpret_cast<const char*>(token.Begin),
                                                        static_cast<qsizetype>(token.End - token.Begin));
      break;
    case TRtfTokenType::Open: out << QStringLiteral("O"); break;
    case TRtfTokenType::Close: out << QStringLiteral("C"); break;
    case TRtfTokenType::Word:
      out << QStringLiteral("W:%1:%2%3")
                 .arg(token.Word->Id == TRtfWordId::None ? QStringLiteral("?") : QString::number(token.Word->Letters))
                 .arg(token.Param)
                 .arg(token.HasParam ? QStringLiteral("+") : QString());
      break;
    case TRtfTokenType::Hex: out << QStringLiteral("H:%1").arg(token.Param); break;
    case TRtfTokenType::Symbol: out << QStringLiteral("S:") + QChar(token.Param); break;
    }
  }
  return out.join(u' ');
}

}  // namespace

class RtfTokenizerTest : public QObject {
  Q_OBJECT

private slots:
  void Tokens_data();
  void Tokens();
  void WordsReadTheSameWhateverFollows_data();
  void WordsReadTheSameWhateverFollows();
  void SkipGroup_data();
  void SkipGroup();
  void HexRunStopsAtItsFirstBadEscape();
};

void RtfTokenizerTest::Tokens_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("tokens");
  QTest::newRow("word, its space, text") << QByteArray("\\b0 x") << "W:1:0+ T:x";
  QTest::newRow("default parameter") << QByteArray("\\b x") << "W:1:1 T:x";
  QTest::newRow("one space is the word's") << QByteArray("\\fs24  x") << "W:2:24+ T: x";
  QTest::newRow("negative parameter") << QByteArray("\\li-360x") << "W:2:-360+ T:x";
  QTest::newRow("a minus without digits is text") << QByteArray("\\li-x") << "W:2:0 T:-x";
  QTest::newRow("parameters saturate") << QByteArray("\\fs99999999999 \\li-99999999999 ")
                                       << "W:2:2147483647+ W:2:-2147483647+";
  QTest::newRow("groups and escapes") << QByteArray("{\\{\\}\\\\}") << "O S:{ S:} S:\\ C";
  QTest::newRow("hex") << QByteArray("\\'e9\\'4") << "H:233 H:4";
  QTest::newRow("hex without digits") << QByteArray("\\'g") << "H:-1 T:g";
  QTest::newRow("line breaks are not text") << QByteArray("a\r\nb\tc") << "T:a T:b\tc";
  QTest::newRow("a lone backslash at the end") << QByteArray("a\\") << "T:a";
  QTest::newRow("unknown word") << QByteArray("\\zzz12 x") << "W:?:12+ T:x";
  QTest::newRow("a word past the letters looked at") << "\\" + QByteArray(33, 'b') + " x"
                                                     << "W:?:0 T:x";
  QTest::newRow("letters past eight") << QByteArray("\\nesttableprops\\cellx100") << "W:14:0 W:5:100+";
}

void RtfTokenizerTest::Tokens() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, tokens);
  QCOMPARE(::Tokens(bytes), tokens);
}

// Letters are gathered eight bytes at a time where eight remain, one by one
// near the end: a word must end at the same byte either way, whatever byte
// ends it (the letters' neighbours in ASCII, digits, bytes with the high bit).
void RtfTokenizerTest::WordsReadTheSameWhateverFollows_data() {
  QTest::addColumn<QByteArray>("word");
  static const char kEnds[] = "@[`{}\\ 0-\x80\xc1\xe1\xda\xfa\t;Zz";
  const QByteArray ends(kEnds, sizeof(kEnds) - 1);
  for (const char* word : {"b", "fs", "par", "cell", "trowd", "ansicpg", "colortbl", "listtable", "nesttableprops"}) {
    for (const char end : ends) {
      QTest::newRow(qPrintable(QStringLiteral("%1 then %2").arg(word).arg(static_cast<unsigned char>(end))))
          << "\\" + QByteArray(word) + end;
    }
  }
}

void RtfTokenizerTest::WordsReadTheSameWhateverFollows() {
  QFETCH(QByteArray, word);
  const QString alone = ::Tokens(word).section(u' ', 0, 0);
  QCOMPARE(::Tokens(word + "!!!!!!!!!!!!!!!!").section(u' ', 0, 0), alone);
  // The word is known unless the byte after it is a letter.
  QCOMPARE(alone.startsWith(QStringLiteral("W:?")), TRtfTokenizer::IsLetter(static_cast<unsigned char>(word.back())));
}

void RtfTokenizerTest::SkipGroup_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("rest");
  QTest::newRow("nested groups") << QByteArray("a{b{c}}d}rest") << true << QByteArray("rest");
  QTest::newRow("escaped braces") << QByteArray("\\}\\{\\\\}rest") << true << QByteArray("rest");
  QTest::newRow("binary data holds braces") << QByteArray("\\bin3 }}}}rest") << true << QByteArray("rest");
  QTest::newRow("binary data past the end") << QByteArray("\\bin99 }}") << false << QByteArray();
  QTest::newRow("a word like bin") << QByteArray("\\binx}rest") << true << QByteArray("rest");
  QTest::newRow("unclosed") << QByteArray("{a}") << false << QByteArray();
}

void RtfTokenizerTest::SkipGroup() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, closed);
  QFETCH(QByteArray, rest);
  TRtfTokenizer tokens(Bytes(bytes), Bytes(bytes) + bytes.size());
  QCOMPARE(tokens.SkipGroup(), closed);
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(tokens.Position()), tokens.End() - tokens.Position()), rest);
}

void RtfTokenizerTest::HexRunStopsAtItsFirstBadEscape() {
  const QByteArray bytes("\\'41\\'6a\\'4g\\'43");
  TRtfTokenizer tokens(Bytes(bytes), Bytes(bytes) + bytes.size());
  unsigned char run[4] = {};
  QCOMPARE(tokens.TakeHexRun(run, 4), std::size_t(2));
  QCOMPARE(run[0], 0x41);
  QCOMPARE(run[1], 0x6A);
  QCOMPARE(tokens.Position() - Bytes(bytes), 8);
  // At most the capacity.
  TRtfTokenizer again(Bytes(bytes), Bytes(bytes) + bytes.size());
  QCOMPARE(again.TakeHexRun(run, 1), std::size_t(1));
  QCOMPARE(again.Position() - Bytes(bytes), 4);
}

QTEST_APPLESS_MAIN(RtfTokenizerTest)
#include "RtfTokenizerTest.moc"
