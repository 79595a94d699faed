#include "TDocumentFixtures.h"
#include "TViewFixture.h"
#include "richtext/TLayoutCache.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

// What the view lays out, and how far it lets the text scroll.
class LayoutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  TRichView& Show(TRichDocument doc, QSize size = QSize(400, 300)) {
    FView = Fixtures::ShowView(std::move(doc), size, Fixtures::TLoad::IntoShownView);
    return *FView;
  }

  static QStringList Lines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QStringLiteral("line %1").arg(i);
    return lines;
  }

  void Wheel(int delta) {
    const QPointF at(50, 50);
    QWheelEvent wheel(at, FView->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(FView->viewport(), &wheel);
  }

private slots:
  void cleanup() { FView.reset(); }

  void ALongParagraphBreaksItsLinesAsOne_data() {
    // Sizes cycle from smallest (half points) over formats sizes, word by word, or
    // letter by letter: then a cut's runs may fill less than a line, and a line runs over
    // several cuts.
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("formats");
    QTest::addColumn<int>("smallest");
    QTest::addColumn<bool>("perLetter");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("fromTheEnd");
    QTest::newRow("12,000 characters in one format") << 2000 << 1 << 0 << false << 400.0 << false;
    QTest::newRow("every word in another size") << 1500 << 40 << 16 << false << 400.0 << false;
    QTest::newRow("12,000 characters, shown from the end") << 2000 << 1 << 0 << false << 400.0 << true;
    QTest::newRow("every word in another size, shown from the end") << 1500 << 40 << 16 << false << 400.0 << true;
    QTest::newRow("each letter another size of 2-4.5 pt") << 1500 << 6 << 4 << true << 400.0 << false;
    QTest::newRow("each letter another size of 2-4.5 pt, shown from the end")
        << 1500 << 6 << 4 << true << 400.0 << true;
    QTest::newRow("cuts far shorter than a line") << 1500 << 6 << 4 << true << 2400.0 << false;
    QTest::newRow("cuts far shorter than a line, shown from the end") << 1500 << 6 << 4 << true << 2400.0 << true;
  }
  void ALongParagraphBreaksItsLinesAsOne() {
    QFETCH(int, words);
    QFETCH(int, formats);
    QFETCH(int, smallest);
    QFETCH(bool, perLetter);
    QFETCH(qreal, width);
    QFETCH(bool, fromTheEnd);
    TDocumentBuilder builder;
    std::vector<std::uint32_t> sizes;
    for (int f = 0; f < formats; ++f) {
      TCharFormat format;
      format.SizeHalfPoints = static_cast<std::uint16_t>(formats > 1 ? smallest + f : 0);
      sizes.push_back(builder.InternCharFormat(format));
    }
    // Words of one to ten letters in an order that does not repeat.
    std::uint32_t seed = 12345;
    std::size_t letter = 0;
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      const QString word = QString(static_cast<int>(1 + (seed >> 16) % 10), QChar(u'a' + w % 26)) + u' ';
      if (!perLetter) builder.AppendText(word, sizes[static_cast<std::size_t>(w) % sizes.size()]);
      else
        for (const QChar c : word) builder.AppendChar(c.unicode(), sizes[letter++ % sizes.size()]);
    }
    const TRichDocument doc = builder.Finish();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    TFormatCache formatCache;
    formatCache.Reset(&doc, font, 96, 1);
    TPictureCache pictures;
    pictures.Reset(&doc);
    const TLayoutContext context{&doc, &formatCache, &pictures, width};
    const TBlockLayout whole(context, TLayoutRequest(TViewBlock::Of(doc.Blocks().front())));

    TBlockIndex blocks;
    blocks.Reset(doc);
    QVERIFY(blocks.Size() > 2);
    TLayoutCache cache;
    cache.Reset(context, &blocks);
    // Jumped to, the last cuts are laid out first.
    if (fromTheEnd)
      for (std::size_t b = blocks.Size(); b-- > 0;) cache.At(b);
    std::vector<std::uint32_t> lines;
    std::uint32_t end = 0;
    for (std::size_t b = 0; b < blocks.Size(); ++b) {
      const TBlockLayout& shown = cache.At(b);
      QCOMPARE(shown.Start(), end);
      end = shown.End();
      for (const std::uint32_t line : shown.LineStarts()) lines.push_back(line);
    }
    QCOMPARE(end, static_cast<std::uint32_t>(doc.Text().size()));
    // Each line is found in a cut that shows it, past the empty ones.
    for (const std::uint32_t line : lines) {
      const TBlockLayout& shown = cache.At(cache.BlockAt(line));
      QVERIFY(shown.Start() <= line && line < shown.End());
    }
    // The lines of the cuts are the lines of the paragraph laid out whole.
    const std::vector<std::uint32_t> expected = whole.LineStarts();
    std::size_t same = 0;
    while (same < lines.size() && same < expected.size() && lines[same] == expected[same]) ++same;
    QVERIFY2(lines == expected, qPrintable(QStringLiteral("line %1 of %2 begins at %3, not %4")
                                               .arg(same)
                                               .arg(expected.size())
                                               .arg(same < lines.size() ? lines[same] : 0u)
                                               .arg(same < expected.size() ? expected[same] : 0u)));
  }

  void LongParagraphsAreCutWhereverTheyStand_data() {
    // Paragraphs of "p" between the long ones; a long one of kind "chars" is 10,000
    // letters in one format, of "colours" 6,000 letters each in another colour, of
    // "sizes" 700 letters each in another size.
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<int>("cuts");
    QTest::newRow("short ones only") << QStringList{"p", "p", "p"} << 3;
    QTest::newRow("a long one first") << QStringList{"chars", "p", "p"} << 5;
    QTest::newRow("a long one last") << QStringList{"p", "p", "chars"} << 5;
    QTest::newRow("long ones among rows") << QStringList{"row", "chars", "row", "chars", "p"} << 9;
    QTest::newRow("colours are not cut at their runs") << QStringList{"p", "colours", "p"} << 4;
    QTest::newRow("sizes are cut at their runs") << QStringList{"p", "sizes", "p"} << 14;
  }
  void LongParagraphsAreCutWhereverTheyStand() {
    QFETCH(QStringList, paragraphs);
    QFETCH(int, cuts);
    TDocumentBuilder builder;
    const std::uint32_t cellFormat = builder.InternRowFormat(Fixtures::GridRow(2, 1440));
    for (int p = 0; p < paragraphs.size(); ++p) {
      const QString& kind = paragraphs[p];
      if (kind == u"row") {
        builder.AppendText(u"a", 0);
        builder.EndCell(0);
        builder.AppendText(u"b", 0);
        builder.EndCell(0);
        builder.EndRow(cellFormat);
        continue;
      }
      const int letters = kind == u"chars" ? 10000 : kind == u"colours" ? 6000 : kind == u"sizes" ? 700 : 1;
      for (int i = 0; i < letters; ++i) {
        TCharFormat format;
        if (kind == u"colours") format.Color = static_cast<TColorRef>(i * 2654435761u & 0xFFFFFFu);
        if (kind == u"sizes") format.SizeHalfPoints = static_cast<std::uint16_t>(10 + i % 500);
        builder.AppendChar(i % 7 == 6 ? u' ' : u'p', builder.InternCharFormat(format));
      }
      if (p + 1 < paragraphs.size()) builder.EndParagraph(0);
    }
    const TRichDocument doc = builder.Finish();
    TBlockIndex blocks;
    blocks.Reset(doc);
    QCOMPARE(static_cast<int>(blocks.Size()), cuts);
    // The cuts tile the document's blocks in order, none too long, and each position
    // is found in the cut that holds it.
    std::size_t b = 0;
    for (std::size_t v = 0; v < blocks.Size(); ++v) {
      const TViewBlock cut = blocks[v];
      if (!blocks.Continues(v) && v > 0) ++b;
      const TBlock& whole = doc.Blocks()[b];
      QCOMPARE(cut.Row, whole.Row);
      QVERIFY(cut.Start >= whole.Start && cut.Start + cut.Length <= whole.Start + whole.Length);
      QVERIFY(cut.Length <= TBlockIndex::kMaxBlockChars);
      if (blocks.Continues(v)) QCOMPARE(blocks[v - 1].Start + blocks[v - 1].Length, cut.Start);
      else QCOMPARE(cut.Start, whole.Start);
      const bool last = v + 1 == blocks.Size() || !blocks.Continues(v + 1);
      if (last) QCOMPARE(cut.Start + cut.Length, whole.Start + whole.Length);
      const std::uint32_t end =
          last ? whole.Start + whole.Length + (b + 1 < doc.Blocks().size() ? 2 : 0) : cut.Start + cut.Length;
      for (std::uint32_t pos = cut.Start; pos < end; pos += 97) QCOMPARE(blocks.At(pos), v);
      QCOMPARE(blocks.At(end - 1), v);
    }
    QCOMPARE(b + 1, doc.Blocks().size());
  }

  void TheLastLineStopsAtTheBottom_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("the scroll bar dragged to its end") << "bar";
    QTest::newRow("the scroll bar at its end twice") << "bar,bar";
    QTest::newRow("ctrl+end") << "Ctrl+End";
    QTest::newRow("page down past the end") << "pages";
    QTest::newRow("the wheel past the end") << "wheel";
  }
  void TheLastLineStopsAtTheBottom() {
    QFETCH(QString, action);
    TRichView& view = Show(Fixtures::Paragraphs(Lines(200)));
    for (const QString& step : action.split(u',')) {
      if (step == QLatin1String("bar")) {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
      } else if (step == QLatin1String("pages")) {
        for (int i = 0; i < 30; ++i) QTest::keySequence(&view, QKeySequence(QStringLiteral("PgDown")));
      } else if (step == QLatin1String("wheel")) {
        for (int i = 0; i < 100; ++i) Wheel(-120);
      } else {
        QTest::keySequence(&view, QKeySequence(step));
      }
    }
    view.viewport()->grab();
    const auto end = static_cast<std::uint32_t>(view.Text().size());
    const std::optional<QRectF> last = view.PositionRect(end);
    QVERIFY2(last.has_value(), "the last line is not shown");
    const qreal height = view.viewport()->height();
    // The last line's bottom at the view's bottom: neither cut off nor with blank space below it.
    QVERIFY2(last->bottom() <= height && last->bottom() > height - last->height(),
             qPrintable(QStringLiteral("%1 in %2").arg(last->bottom()).arg(height)));
    QVERIFY(view.TopBlock() > 150);
  }

  void ATallTextIsLaidOutOnceBesideItsBar_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("bar");
    QTest::newRow("a text that fits") << 5 << false;
    QTest::newRow("a text of a few pages") << 100 << true;
    QTest::newRow("a long text") << 100000 << true;
  }
  void ATallTextIsLaidOutOnceBesideItsBar() {
    QFETCH(int, lines);
    QFETCH(bool, bar);
    TRichView& view = Show(Fixtures::Paragraphs(Lines(lines)));
    view.viewport()->grab();
    QCOMPARE(view.verticalScrollBar()->isVisible(), bar);
    const int shown = static_cast<int>(view.viewport()->height() / QFontMetricsF(view.font()).lineSpacing()) + 2;
    // Only the first page: neither the end of the text nor a second layout once the bar narrowed the view.
    QVERIFY2(view.LayoutCount() <= static_cast<std::size_t>(std::min(lines, shown)) * (bar ? 1 : 2),
             qPrintable(QString::number(view.LayoutCount())));
  }

  // The count is of the document shown: a benchmark that shows the same chapter
  // again must read the same count, not the sum over every time it was shown.
  void TheLayoutCountStartsAgainWithEachDocument() {
    TRichView& view = Show(Fixtures::Paragraphs(Lines(1000)));
    view.viewport()->grab();
    const std::size_t first = view.LayoutCount();
    QVERIFY(first > 0);
    for (int again = 0; again < 2; ++again) {
      view.SetDocument(Fixtures::Paragraphs(Lines(1000)));
      view.viewport()->grab();
      QCOMPARE(view.LayoutCount(), first);
    }
  }

  void EveryDrawnCellIsInTheHorizontalRange_data() {
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("rowLeft");
    QTest::newRow("cells past the last \\cellx") << 3 << 9 << 0;
    QTest::newRow("a row without \\cellx") << 0 << 8 << 0;
    QTest::newRow("a row shifted right of its \\trleft") << 3 << 9 << -1440;
  }
  void EveryDrawnCellIsInTheHorizontalRange() {
    QFETCH(int, edges);
    QFETCH(int, cells);
    QFETCH(int, rowLeft);
    TDocumentBuilder doc;
    TRowFormat row = Fixtures::GridRow(edges, 1440);
    row.Left = rowLeft;
    const std::uint32_t rowFormat = doc.InternRowFormat(row);
    for (int c = 0; c < cells; ++c) {
      doc.AppendText(QStringLiteral("c%1").arg(c), 0);
      doc.EndCell(0);
    }
    doc.EndRow(rowFormat);
    TRichView& view = Show(doc.Finish());
    QVERIFY(view.horizontalScrollBar()->isVisible());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    const auto end = static_cast<std::uint32_t>(view.Text().indexOf(QStringLiteral("c%1").arg(cells - 1)) + 2);
    const QRectF last = *view.PositionRect(end);
    QVERIFY2(last.left() >= 0 && last.right() <= view.viewport()->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(last.left()).arg(view.viewport()->width())));
  }

  // Loading resets the horizontal bar before anything is laid out again; that move
  // must not ask the emptied layout cache for a block.
  void ANewDocumentLoadsIntoAViewScrolledSideways() {
    TDocumentBuilder wide;
    Fixtures::AppendTable(wide, QList<QStringList>(500, QStringList(12, QStringLiteral("cell"))));
    TRichView& view = Show(wide.Finish());
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    // Down a little, so that where the text ends is not known yet, and sideways.
    view.verticalScrollBar()->setValue(3);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.SetDocument(Fixtures::Paragraphs(Lines(200)));
    QApplication::processEvents();
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
    QVERIFY(view.PositionRect(0).has_value());
  }
};

TOM3_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
