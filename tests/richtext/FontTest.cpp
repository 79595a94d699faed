#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>

// Which face the view draws a font table entry in, told by the advance of a line.
class FontTest : public QObject {
  Q_OBJECT

  static constexpr int kHalfPoints = 24;

  // One paragraph of text in the given font entry at 12 pt.
  static TRichDocument InFont(const TFontInfo& info, const QString& text) {
    TRichDocument doc;
    TCharFormat format;
    format.Font = doc.AddFont(info);
    format.SizeHalfPoints = kHalfPoints;
    doc.AppendText(text, doc.InternCharFormat(format));
    doc.Finish();
    return doc;
  }

  // The advance of the whole text as the view lays it out.
  static qreal Advance(TRichView& view) {
    const auto end = static_cast<std::uint32_t>(view.Text().size());
    return view.PositionRect(end)->left() - view.PositionRect(0)->left();
  }

  static qreal Expected(const QString& face, const QString& text) {
    QFont font(face);
    font.setPointSizeF(kHalfPoints / 2.0);
    return QFontMetricsF(font).horizontalAdvance(text);
  }

private slots:
  void initTestCase() {
    for (const char* face : {"Liberation Serif", "Liberation Sans", "Liberation Mono"})
      if (!QFontDatabase::hasFamily(QString::fromLatin1(face))) QSKIP("the metric-compatible faces are not installed");
  }

  void AnEntryIsDrawnInItsMetricCompatibleFace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QString>("face");
    const int nil = int(TFontFamily::Nil), roman = int(TFontFamily::Roman), swiss = int(TFontFamily::Swiss),
              modern = int(TFontFamily::Modern), fixed = int(TFontPitch::Fixed), any = int(TFontPitch::Default);
    QTest::newRow("Times New Roman as a serif") << "Times New Roman"
                                                << "" << roman << any << "Liberation Serif";
    QTest::newRow("Times New Roman without a family") << "Times New Roman"
                                                      << "" << nil << any << "Liberation Serif";
    QTest::newRow("Arial named as a serif keeps its name") << "Arial"
                                                           << "" << roman << any << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "" << modern << fixed << "Liberation Mono";
    QTest::newRow("an unknown serif") << "Tom3 Unknown Face"
                                      << "" << roman << any << "Liberation Serif";
    QTest::newRow("an unknown sans serif") << "Tom3 Unknown Face"
                                           << "" << swiss << any << "Liberation Sans";
    QTest::newRow("an unknown fixed-pitch font") << "Tom3 Unknown Face"
                                                 << "" << nil << fixed << "Liberation Mono";
    QTest::newRow("an unknown modern font") << "Tom3 Unknown Face"
                                            << "" << modern << any << "Liberation Mono";
    QTest::newRow("an unknown name with an alternative") << "Tom3 Unknown Face"
                                                         << "Courier New" << roman << any << "Liberation Mono";
  }
  void AnEntryIsDrawnInItsMetricCompatibleFace() {
    QFETCH(QString, name);
    QFETCH(QString, alt);
    QFETCH(int, family);
    QFETCH(int, pitch);
    QFETCH(QString, face);
    const QString text = QStringLiteral("Frequency of the subcorpus ends here");
    TRichView view;
    view.resize(900, 200);
    view.SetDocument(
        InFont(TFontInfo{name, static_cast<TFontFamily>(family), alt, static_cast<TFontPitch>(pitch)}, text));
    view.show();
    QApplication::processEvents();
    const qreal advance = Advance(view);
    QVERIFY2(qAbs(advance - Expected(face, text)) <= 1.5,
             qPrintable(QStringLiteral("%1 against %2").arg(advance).arg(Expected(face, text))));
  }

  void AFixedPitchFaceStaysMonospaced() {
    for (const QString& text : {QStringLiteral("iiiiiiiiii"), QStringLiteral("WWWWWWWWWW")}) {
      TRichView view;
      view.resize(900, 200);
      view.SetDocument(
          InFont(TFontInfo{QStringLiteral("Courier New"), TFontFamily::Modern, {}, TFontPitch::Fixed}, text));
      view.show();
      QApplication::processEvents();
      QVERIFY2(qAbs(Advance(view) - Expected(QStringLiteral("Liberation Mono"), QStringLiteral("MMMMMMMMMM"))) <= 1.5,
               qPrintable(text));
    }
  }
};

TOM3_TEST_MAIN(FontTest)
#include "FontTest.moc"
