// ReadRtf's contract: rich text is read whatever its damage, and only bytes
// that are not rich text at all are refused, the document left as it was.

#include "rtf/TRtfReader.h"
#include "support/RtfSnippets.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace {

// What a document shows of its destinations: its text, its fonts (name/alt),
// the first letter's colour and boldness, and its pictures' byte counts.
QString Described(const TRichDocument& doc) {
  QStringList fonts, pictures;
  for (const TFontInfo& font : doc.Fonts()) fonts << font.Name + u'/' + font.AltName;
  for (const TPicture& picture : doc.Pictures()) pictures << QString::number(picture.DataLength);
  const TCharFormat& first = doc.CharFormatAt(doc.Runs().front().Format);
  return QStringList{doc.Text(), fonts.join(u','), QString::number(first.Color, 16), first.Bold ? "bold" : "",
                     pictures.join(u',')}
      .join(u'|');
}

QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(TOM3_FIXTURES "/rtf/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
  return file.readAll();
}

}  // namespace

class RtfReaderTest : public QObject {
  Q_OBJECT

private slots:
  void OnlyBytesThatAreNotRichTextAreRefused_data();
  void OnlyBytesThatAreNotRichTextAreRefused();
  void DestinationsTakeTheirOwnInput_data();
  void DestinationsTakeTheirOwnInput();
};

void RtfReaderTest::OnlyBytesThatAreNotRichTextAreRefused_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("richText");
  QTest::addColumn<QString>("text");
  const QString untouched = QStringLiteral("untouched");
  QTest::newRow("not_rich_text.rtf") << Fixture("not_rich_text.rtf") << false << untouched;
  // Groups past the depth limit are read flat: a damaged chapter still reads as one.
  QTest::newRow("deep_groups.rtf") << Fixture("deep_groups.rtf") << true
                                   << QString::fromUtf8("before\r\nслово\t12\r\nmiddle after");
  QTest::newRow("rtf1") << QByteArray("{\\rtf1 a}") << true << "a";
  QTest::newRow("rtf without a version") << QByteArray("{\\rtf a}") << true << "a";
  QTest::newRow("rtf then a word") << QByteArray("{\\rtf\\ansi a}") << true << "a";
  QTest::newRow("only the header, cut short") << QByteArray("{\\rtf") << true << "";
  QTest::newRow("a million open groups") << "{\\rtf1 " + QByteArray(1000000, '{') + "x" << true << "x";
  QTest::newRow("a longer word") << QByteArray("{\\rtfx a}") << false << untouched;
  QTest::newRow("in capitals") << QByteArray("{\\RTF1 a}") << false << untouched;
  QTest::newRow("no group") << QByteArray("\\rtf1 a") << false << untouched;
  QTest::newRow("a group before") << QByteArray("{{\\rtf1 a}}") << false << untouched;
  QTest::newRow("text before") << QByteArray("x{\\rtf1 a}") << false << untouched;
  QTest::newRow("empty") << QByteArray() << false << untouched;
}

void RtfReaderTest::OnlyBytesThatAreNotRichTextAreRefused() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, richText);
  QFETCH(QString, text);
  TRichDocument doc = ParseRichText("untouched");
  QCOMPARE(ReadRtf(bytes, doc), richText);
  QCOMPARE(doc.Text(), text);
}

// Text, \'hh, escaped symbols and words each go where their destination takes
// them, and nowhere else: into a font's name, a colour entry, a style, a field's
// instruction, a picture's bytes, a level's text, or the body.
void RtfReaderTest::DestinationsTakeTheirOwnInput_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("described");
  QTest::newRow("a font's name") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A\\'42\\{\\}C;}}x}") << "x|AB{}C/|ff000000||";
  QTest::newRow("';' as hex is part of a name")
      << QByteArray("{\\rtf1{\\fonttbl{\\f0 A\\'3bB;}}x}") << "x|A;B/|ff000000||";
  QTest::newRow("an alternative name") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A{\\*\\falt B\\'43\\{};}}x}")
                                       << "x|A/BC|ff000000||";
  QTest::newRow("';' as hex ends no colour")
      << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0\\'3b\\red0\\green0\\blue255;}{\\cf1 x}}") << "x||ff||";
  QTest::newRow("a style") << QByteArray("{\\rtf1{\\stylesheet{\\s1\\b\\'41 Heading;}}\\s1 x}") << "x||ff000000|bold|";
  QTest::newRow("a field's instruction") << QByteArray("{\\rtf1{\\field{\\*\\fldinst SYMBOL \\'36\\'35}{\\fldrslt}}}")
                                         << "A||ff000000||";
  QTest::newRow("a picture's bytes") << QByteArray("{\\rtf1{\\pict\\pngblip 8950\\'41 4e\\{47}x}")
                                     << QString::fromUtf16(u"\uFFFCx||ff000000||4");
  QTest::newRow("the Unicode half of upr") << QByteArray("{\\rtf1{\\upr{a\\'41}{\\*\\ud{b}}}}") << "b||ff000000||";
  QTest::newRow("a shape's text box") << QByteArray(
                                             "{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn t}{\\sv v\\'41}}{\\shptxt box}}}}")
                                      << "box||ff000000||";
  const QByteArray list = "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 x}";
  QTest::newRow("a level's text as a Unicode escape")
      << "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid1}}" + list
      << QString::fromUtf8("•\tx||ff000000||");
  QTest::newRow("a level's text as an escaped brace")
      << "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\{;}}\\listid1}}" + list
      << "{\tx||ff000000||";
}

void RtfReaderTest::DestinationsTakeTheirOwnInput() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, described);
  QCOMPARE(Described(ParseRichText(rtf)), described);
}

QTEST_APPLESS_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
