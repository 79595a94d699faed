// The double-byte code pages against the system's converter, over every lead and
// trail byte: the lead bytes and trail ranges the tables are built on are our own
// rule, and a byte missing from them reads a character as two wrong ones.

#include "codepage/TCodePage.h"

#include <QStringDecoder>
#include <QTest>

namespace {

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QString Units(const QString& text) {
  QStringList units;
  for (const QChar ch : text) units << QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QChar(u'0')).toUpper();
  return units.join(QLatin1Char(' '));
}

// One character of the page: the converter gives one unit and not a mark of bytes
// it does not know (U+FFFD, or the control SUB that some of its tables give).
bool IsOneCharacter(const QString& text) {
  return text.size() == 1 && text[0] != QChar(0xFFFD) && text[0] != QChar(0x1A);
}

}  // namespace

class CodePageTest : public QObject {
  Q_OBJECT

private slots:
  void DoubleBytePagesMatchTheSystemConverter_data();
  void DoubleBytePagesMatchTheSystemConverter();
};

void CodePageTest::DoubleBytePagesMatchTheSystemConverter_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QByteArray>("name");
  // At least this many pairs are characters of the page: a converter that knows
  // fewer is not the page's.
  QTest::addColumn<int>("pairs");
  QTest::newRow("932 Shift JIS") << 932 << QByteArray("windows-31j") << 7000;
  QTest::newRow("936 GBK") << 936 << QByteArray("windows-936") << 20000;
  QTest::newRow("949 Unified Hangul") << 949 << QByteArray("windows-949") << 17000;
  QTest::newRow("950 Big5") << 950 << QByteArray("windows-950") << 13000;
}

void CodePageTest::DoubleBytePagesMatchTheSystemConverter() {
  QFETCH(int, number);
  QFETCH(QByteArray, name);
  QFETCH(int, pairs);
  QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) QSKIP("Qt has no converter for this page here");
  const TCodePage& page = TCodePage::ForNumber(number);
  QVERIFY(page.IsDoubleByte());

  QStringList wrong;
  bool leads[256] = {};
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    // A character of its own begins no pair: the converter reads its next byte apart.
    const char alone = static_cast<char>(lead);
    if (IsOneCharacter(decoder.decode(QByteArrayView(&alone, 1)))) continue;
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const QByteArray bytes(pair, 2);
      const QString expected = decoder.decode(bytes);
      if (!IsOneCharacter(expected)) continue;
      leads[lead] = true;
      ++characters;
      const QString got = page.Decode(std::string_view(bytes.constData(), 2));
      if (got != expected) wrong << QStringLiteral("%1: %2 for %3").arg(Hex(bytes), Units(got), Units(expected));
    }
  }
  // A byte that begins no pair and is a character of its own reads as that one. The
  // lower half is ASCII, as Windows reads it (the converter's 932 swaps controls there).
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const QByteArray bytes(1, static_cast<char>(byte));
    const QString expected = decoder.decode(bytes);
    if (leads[byte] || !IsOneCharacter(expected)) continue;
    const QString got = page.Decode(std::string_view(bytes.constData(), 1));
    if (got != expected) wrong << QStringLiteral("%1 alone: %2 for %3").arg(Hex(bytes), Units(got), Units(expected));
  }
  QVERIFY2(characters >= pairs, qPrintable(QStringLiteral("only %1 pairs are characters").arg(characters)));
  QVERIFY2(
      wrong.isEmpty(),
      qPrintable(
          QStringLiteral("%1 wrong, among them %2").arg(wrong.size()).arg(wrong.mid(0, 8).join(QStringLiteral("; ")))));
}

QTEST_APPLESS_MAIN(CodePageTest)
#include "CodePageTest.moc"
