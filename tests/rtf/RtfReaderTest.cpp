// ReadRtf's contract: rich text is read whatever its damage, and only bytes
// that are not rich text at all are refused, the document left as it was.

#include "rtf/TRtfReader.h"
#include "support/RtfSnippets.h"

#include <QFile>
#include <QTest>

namespace {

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

QTEST_APPLESS_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
