/*
 * Checks which installed face stands in for a font table entry, and how tall a line of that face
 * is. Some tests lay a one-line document out in a real TRichView and compare its width with
 * QFontMetricsF, while the others put the question to TFontResolver directly. Qt Test runs a slot
 * once for each row that its _data partner adds, and each run builds its own view or resolver, so
 * the tests share no state. Faces that a machine may lack lead to a skip, not a failure.
 */
#include "document/TDocumentBuilder.h"
#include "richtext/TFontResolver.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>

// Which face the view draws a font table entry in, told by the advance of a line.
class FontTest : public QObject {
  Q_OBJECT

  static constexpr int kHalfPoints = 24;

  // One paragraph of text in the given font entry at 12 pt.
  static TRichDocument InFont(const TFontInfo& info, const QString& text) {
    // Order matters: the format carries what AddFont returns, and the text carries what
    // InternCharFormat returns for the finished format.
    TDocumentBuilder doc;
    TCharFormat format;
    format.Font = doc.AddFont(info);
    format.SizeHalfPoints = kHalfPoints;
    doc.AppendText(text, doc.InternCharFormat(format));
    return doc.Finish();
  }

  // The advance of the whole text as the view lays it out.
  static qreal Advance(TRichView& view) {
    // The left edge at the position past the text, less that at its start, so the view's margin
    // drops out. This holds only while the text stays on one line, hence the views 900 px wide.
    const auto end = static_cast<std::uint32_t>(view.Text().size());
    return view.PositionRect(end)->left() - view.PositionRect(0)->left();
  }

  // The width the text should have, from Qt's own metrics. It uses the same kHalfPoints as InFont,
  // 24 / 2.0 = 12 pt, so both sides of a comparison stay at one size.
  static qreal Expected(const QString& face, const QString& text) {
    QFont font(face);
    font.setPointSizeF(kHalfPoints / 2.0);
    return QFontMetricsF(font).horizontalAdvance(text);
  }

private slots:
  // Qt Test runs this before the other slots, and a skip here skips them all. Only the three
  // Liberation faces are required; tests that need Carlito, Caladea or DejaVu Sans check for them
  // on their own.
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
    // The name outranks the family: Roman alone would give Liberation Serif, as the unknown serif
    // below shows.
    QTest::newRow("Arial named as a serif keeps its name") << "Arial"
                                                           << "" << roman << any << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "" << modern << fixed << "Liberation Mono";
    QTest::newRow("an unknown serif") << "Tom3 Unknown Face"
                                      << "" << roman << any << "Liberation Serif";
    QTest::newRow("an unknown sans serif") << "Tom3 Unknown Face"
                                           << "" << swiss << any << "Liberation Sans";
    // With an unknown name and no family, the fixed pitch alone decides.
    QTest::newRow("an unknown fixed-pitch font") << "Tom3 Unknown Face"
                                                 << "" << nil << fixed << "Liberation Mono";
    QTest::newRow("an unknown modern font") << "Tom3 Unknown Face"
                                            << "" << modern << any << "Liberation Mono";
    // The alternative name outranks the family too: Roman would give the serif face, but Courier
    // New leads to the monospaced one.
    QTest::newRow("an unknown name with an alternative") << "Tom3 Unknown Face"
                                                         << "Courier New" << roman << any << "Liberation Mono";
  }
  // Tells faces apart by width only, so an installed Times New Roman, Arial or Courier New passes
  // as well, having the same advances as its Liberation counterpart.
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
    // The narrowest and the widest letters must both measure as ten M's do, about 96 px at 96 dpi.
    // A proportional face would miss in one direction or the other.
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

  // Families Mac and older Word files name, which these machines lack, are drawn in
  // the face of their widths, not in whatever the system's matching finds taller.
  void AMissingFamilyIsDrawnInOurSubstitute_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("face");
    const int roman = int(TFontFamily::Roman), swiss = int(TFontFamily::Swiss), modern = int(TFontFamily::Modern);
    QTest::newRow("Times") << "Times" << roman << "Liberation Serif";
    // The wrong family must not matter here, since the name is known.
    QTest::newRow("Times named as a sans serif") << "Times" << swiss << "Liberation Serif";
    QTest::newRow("Helvetica") << "Helvetica" << swiss << "Liberation Sans";
    QTest::newRow("Courier") << "Courier" << modern << "Liberation Mono";
    QTest::newRow("Calibri") << "Calibri" << swiss << "Carlito";
    QTest::newRow("Cambria") << "Cambria" << roman << "Caladea";
    QTest::newRow("Tahoma") << "Tahoma" << swiss << "DejaVu Sans";
    QTest::newRow("Verdana") << "Verdana" << swiss << "DejaVu Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << swiss << "DejaVu Sans";
    QTest::newRow("a name in another case") << "TIMES" << roman << "Liberation Serif";
  }
  void AMissingFamilyIsDrawnInOurSubstitute() {
    QFETCH(QString, name);
    QFETCH(int, family);
    QFETCH(QString, face);
    // An installed family is drawn in itself, so the substitute can be expected only where the
    // family is absent.
    if (QFontDatabase::hasFamily(name)) QSKIP("the family itself is installed here");
    if (!QFontDatabase::hasFamily(face)) QSKIP("the substitute is not installed");
    TFontResolver resolver;
    QCOMPARE(resolver.Face(TFontInfo{name, static_cast<TFontFamily>(family), {}, TFontPitch::Default}), face);
  }

  // Counterpart of the Tahoma row above: where Tahoma is installed that row skips and this test
  // runs, and where it is not this one skips.
  void AnInstalledFamilyIsDrawnInItself() {
    // The window's own Tahoma, where the program installed it, wins over the table.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) QSKIP("no Tahoma here");
    TFontResolver resolver;
    QCOMPARE(resolver.Face(TFontInfo{QStringLiteral("Tahoma"), TFontFamily::Swiss, {}, TFontPitch::Default}),
             QStringLiteral("Tahoma"));
  }

  // A title in a decorative or script font nobody has must stay letters.
  void ADecorativeOrScriptFontNeverFallsToASymbolFace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("family");
    QTest::newRow("decorative") << "Harrington" << int(TFontFamily::Decor);
    QTest::newRow("script") << "Brush Script MT" << int(TFontFamily::Script);
    // With neither a name nor an alternative, only the family is left to choose by.
    QTest::newRow("decorative, no name") << "" << int(TFontFamily::Decor);
  }
  void ADecorativeOrScriptFontNeverFallsToASymbolFace() {
    QFETCH(QString, name);
    QFETCH(int, family);
    TFontResolver resolver;
    const QString face = resolver.Face(TFontInfo{name, static_cast<TFontFamily>(family), {}, TFontPitch::Default});
    // An empty answer is taken to mean the application's own font, so the checks below have a
    // family to look at in that case too.
    const QString drawn = face.isEmpty() ? QApplication::font().family() : face;
    QVERIFY2(!QFontDatabase::writingSystems(drawn).contains(QFontDatabase::Symbol), qPrintable(drawn));
    QFont font(drawn);
    QVERIFY2(QFontMetricsF(font).inFont(u'H'), qPrintable(drawn));
  }

  // The single line of each face as the office suite spaces 12 pt lines (measured
  // in its PDF output: Times New Roman 13.8 pt, Calibri 14.65 pt, ...), in em.
  void ASingleLineIsTheFacesOwnLineSpacing_data() {
    QTest::addColumn<QString>("face");
    // Points divided by the 12 pt size: 13.8 / 12 = 1.150 and 14.65 / 12 = 1.221.
    QTest::addColumn<double>("em");
    QTest::newRow("Liberation Serif (Times New Roman)") << "Liberation Serif" << 1.150;
    QTest::newRow("Liberation Sans (Arial)") << "Liberation Sans" << 1.150;
    QTest::newRow("Liberation Mono (Courier New)") << "Liberation Mono" << 1.133;
    QTest::newRow("Carlito (Calibri)") << "Carlito" << 1.221;
    QTest::newRow("Caladea (Cambria)") << "Caladea" << 1.150;
    QTest::newRow("DejaVu Sans (Tahoma)") << "DejaVu Sans" << 1.164;
  }
  void ASingleLineIsTheFacesOwnLineSpacing() {
    QFETCH(QString, face);
    QFETCH(double, em);
    if (!QFontDatabase::hasFamily(face)) QSKIP("the face is not installed");
    QFont font(face);
    font.setPixelSize(16);
    const qreal line = TFontResolver::SingleLine(font);
    // At 16 px, 1.150 em is 18.4 px. The slack of 0.08 px is 0.005 em, narrow enough to keep 1.150
    // and 1.164 apart.
    QVERIFY2(qAbs(line - em * 16) <= 0.08, qPrintable(QStringLiteral("%1 px, not %2").arg(line).arg(em * 16)));

    // A laid-out line of that font alone is as tall, and one with a larger run is taller.
    QTextLayout layout(QStringLiteral("Hxg Hxg"), font);
    // The size is set after the font so that it replaces the 16 px the font brings. At 96 dpi 24
    // pt is 32 px, twice the plain text.
    QTextCharFormat larger;
    larger.setFont(font);
    larger.setFontPointSize(24);
    // A run whose format names no font falls back to the layout's, so it must not change the
    // line's height.
    layout.setFormats({QTextLayout::FormatRange{0, 3, QTextCharFormat()}});
    layout.beginLayout();
    const QTextLine plain = layout.createLine();
    layout.endLayout();
    QVERIFY(qAbs(TFontResolver::SingleLine(layout, plain) - line) <= 0.01);
    // Laying out again discards the earlier lines, so the plain one has to be measured before this
    // point. The larger run covers the second "Hxg", characters 4 to 6.
    layout.setFormats({QTextLayout::FormatRange{4, 3, larger}});
    layout.beginLayout();
    const QTextLine mixed = layout.createLine();
    layout.endLayout();
    // The larger run should about double the line at 96 dpi, from 18.4 to 36.8 px for a 1.150 em
    // face. The factor 1.4 still holds at 72 dpi, where 24 pt is 24 px, 1.5 times the plain size.
    QVERIFY(TFontResolver::SingleLine(layout, mixed) >= line * 1.4);
  }
};

TOM3_TEST_MAIN(FontTest)
#include "FontTest.moc"
