// Selecting, zooming and scrolling as a reader of long tables does: pinned header
// rows, found lines brought up with their context, numbers and paragraphs taken whole.
#include "TDocumentFixtures.h"
#include "TViewFixture.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// A table of header rows ("lemma" | "ipm" | "LL", one row per header) and n rows
// "w<i>" | "<i>,5" | "text <i>", then a paragraph "after" and tail more.
TRichDocument HeadedTable(int n, int headers = 1, bool markHeaders = true, int tail = 0) {
  // Text runs through the same calls the fixtures use: append, then end the paragraph, cell or
  // row. The offsets the tests search for follow from this order, so a piece added here moves
  // everything after it.
  TDocumentBuilder doc;
  doc.AppendText(u"before", 0);
  doc.EndParagraph(0);
  TRowFormat head = Fixtures::GridRow(3, 2000);
  // With markHeaders false the rows keep their text and grid and lose just the flag, so a test can
  // tell the effect of the flag from that of the layout.
  head.Header = markHeaders;
  const std::uint32_t headFormat = doc.InternRowFormat(head);
  const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(3, 2000));
  for (int h = 0; h < headers; ++h) {
    for (const char16_t* cell : {u"lemma", u"ipm", u"LL"}) {
      // The row number keeps the header texts apart. The first header row reads "lemma0", "ipm0",
      // "LL0", and with two header rows the second begins with "lemma1".
      doc.AppendText(QString::fromUtf16(cell) + QString::number(h), 0);
      doc.EndCell(0);
    }
    doc.EndRow(headFormat);
  }
  for (int i = 0; i < n; ++i) {
    doc.AppendText(QStringLiteral("w%1").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("%1,5").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("text %1").arg(i), 0);
    doc.EndCell(0);
    doc.EndRow(bodyFormat);
  }
  doc.AppendText(u"after", 0);
  // Each turn closes the paragraph before it and leaves its own open for Finish, so the text ends
  // without an extra empty paragraph. With tail 0 the last paragraph is "after".
  for (int i = 0; i < tail; ++i) {
    doc.EndParagraph(0);
    doc.AppendText(QStringLiteral("tail %1").arg(i), 0);
  }
  return doc.Finish();
}

}  // namespace

// Each test builds a document, shows it in FView, drives it with key, mouse or wheel events or
// direct calls, and reads the result back from the view. Positions are character offsets into the
// view's Text(), and points are in viewport coordinates.
class SelectionTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  // The fixture holds the one view, and showing another document destroys the one before. The
  // returned reference is good until the next Show or until cleanup.
  TRichView& Show(TRichDocument doc, QSize size = QSize(400, 300)) {
    FView = Fixtures::ShowView(std::move(doc), size);
    return *FView;
  }

  // For positions that must be on screen. qFatal ends the whole test program and not just one row,
  // so a test whose position may scroll out of view calls PositionRect itself and handles the
  // empty result.
  QRectF Rect(std::uint32_t pos) {
    const std::optional<QRectF> rect = FView->PositionRect(pos);
    if (!rect) qFatal("position %u is not shown", pos);
    return *rect;
  }

  // Returns the first match, so the text searched for must be specific enough. Row searches end in
  // the tab that follows a cell: "w1\t" cannot match "w10" or "w150".
  std::uint32_t Find(const QString& what) {
    const qsizetype at = FView->Text().indexOf(what);
    if (at < 0) qFatal("no %s in the text", qPrintable(what));
    return static_cast<std::uint32_t>(at);
  }

  // Sends the events straight to the viewport, so the view has handled them when this returns. No
  // move events are sent between the clicks.
  void Click(QPointF point, int clicks = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
      QMouseEvent event(type, point, FView->viewport()->mapToGlobal(point), Qt::LeftButton, buttons, modifiers);
      QApplication::sendEvent(FView->viewport(), &event);
    };
    for (int i = 0; i < clicks; ++i) {
      // Qt reports the second press of a quick series as a double click and the third as a plain
      // press again. Three clicks therefore go out as press, double click, press, each with its
      // release, and the view has to count the third itself.
      send(i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
  }

  // Compares one pixel for exact equality, so the point must miss glyphs and borders, where the
  // colour differs. The colour sought is that of the Active group, which is why the caller gives
  // the view the focus first.
  bool IsHighlight(QPointF point) {
    const QImage image = FView->viewport()->grab().toImage();
    const QRgb highlight = FView->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    return image.pixel(point.toPoint()) == highlight;
  }

private slots:
  // Qt Test calls this after each test function and after each data row, so no view, scroll
  // position or selection carries over to the next.
  void cleanup() { FView.reset(); }

  void CtrlHomeShowsTheSpaceBeforeTheFirstParagraph() {
    TDocumentBuilder doc;
    TParaFormat spaced;
    spaced.SpaceBefore = 240;
    const std::uint32_t para = doc.InternParaFormat(spaced);
    for (int i = 0; i < 300; ++i) {
      doc.AppendText(QStringLiteral("line %1").arg(i), 0);
      doc.EndParagraph(para);
    }
    // The loop ended its last paragraph, so an empty one remains open, and Finish gives it the
    // spaced format too.
    TRichView& view = Show(doc.Finish(para, 0));
    const qreal top = Rect(0).top();
    // 240 twips are a sixth of an inch, 16 pixels at 96 dpi; the bound of 10 leaves room for
    // rounding and other resolutions.
    QVERIFY(top >= 10);  // 240 twips of space above the first line
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    // Proves that the view left the top. Without it the checks after Ctrl+Home would also pass if
    // neither key did anything.
    QVERIFY(view.TopBlock() > 0);
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+Home")));
    QCOMPARE(view.TopBlock(), std::size_t{0});
    QCOMPARE(Rect(0).top(), top);
    // Moving up line by line into the first line shows its space too.
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    // An empty selection puts the caret at the start of the second paragraph, so a single Up takes
    // it into the first.
    view.Select(Find(QStringLiteral("line 1\r")), Find(QStringLiteral("line 1\r")));
    view.ScrollToCaret();
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Up")));
    QCOMPARE(Rect(0).top(), top);
  }

  void KeysZoomWithinTheWheelsBounds_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("times");
    QTest::addColumn<double>("zoom");
    QTest::newRow("ctrl+plus zooms in") << "Ctrl++" << 1 << 1.1;
    QTest::newRow("ctrl+= is plus without shift") << "Ctrl+=" << 1 << 1.1;
    QTest::newRow("ctrl+minus zooms out") << "Ctrl+-" << 1 << 1 / 1.1;
    QTest::newRow("ctrl+0 returns to the normal size") << "Ctrl++,Ctrl++,Ctrl+0" << 1 << 1.0;
    // One step is a factor of 1.1, so 40 steps would give about 45 without a bound. 8.0 is met at
    // the 22nd step, since 1.1 to the 21st is about 7.4 and to the 22nd about 8.14.
    QTest::newRow("zooming in stops at the wheel's bound") << "Ctrl++" << 40 << 8.0;
    // Going out, the 15th step would give about 0.239, so the bound of 0.25 holds from there on.
    QTest::newRow("zooming out stops at the wheel's bound") << "Ctrl+-" << 40 << 0.25;
  }
  void KeysZoomWithinTheWheelsBounds() {
    QFETCH(QString, keys);
    QFETCH(int, times);
    QFETCH(double, zoom);
    TRichView& view = Show(Fixtures::Sample());
    const qreal height = Rect(0).height();
    // A comma separates key presses that are sent one after another, so "Ctrl++,Ctrl++,Ctrl+0"
    // zooms in twice before it resets. A comma can't itself be a key in these rows.
    for (int i = 0; i < times; ++i)
      for (const QString& key : keys.split(u',')) QTest::keySequence(&view, QKeySequence(key));
    QVERIFY2(qAbs(view.Zoom() - zoom) < 1e-9, qPrintable(QString::number(view.Zoom())));
    // The keys must act as shortcuts and leave the text as it was.
    QCOMPARE(view.Text(), Fixtures::Sample().Text());
    if (zoom > 1) QVERIFY(Rect(0).height() > height);
    if (zoom < 1) QVERIFY(Rect(0).height() < height);
  }

  // The column "at" names the place to click by the text that starts there: "203" means the 2
  // inside 5203,4, and ",4" means the comma.
  void DoubleClickSelectsAWholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("selected");
    QTest::newRow("decimal comma, on the integer part") << "ipm 5203,4 here"
                                                        << "203"
                                                        << "5203,4";
    QTest::newRow("decimal comma, on the fraction") << "ipm 5203,4 here"
                                                    << "4 h"
                                                    << "5203,4";
    QTest::newRow("on the comma itself") << "ipm 5203,4 here"
                                         << ",4"
                                         << "5203,4";
    // The point between digits belongs to the number, while the one that closes the sentence has
    // no digit after it and stays out.
    QTest::newRow("decimal point") << "LL 3.14159."
                                   << "141"
                                   << "3.14159";
    // The minus counts as a sign here because a space stands before it; in the next row a letter
    // does, and the selection starts at the 1.
    QTest::newRow("a leading minus") << "x -12,75 y"
                                     << "75"
                                     << "-12,75";
    QTest::newRow("a hyphen between words is no sign") << "a-12,5"
                                                       << "12"
                                                       << "12,5";
    QTest::newRow("a comma after a word ends it") << "word,next"
                                                  << "ord"
                                                  << "word";
    QTest::newRow("a comma and space between numbers") << "1, 2"
                                                       << "1"
                                                       << "1";
  }
  void DoubleClickSelectsAWholeNumber() {
    QFETCH(QString, text);
    QFETCH(QString, at);
    QFETCH(QString, selected);
    Show(Fixtures::Paragraphs({text}));
    // The two pixels move the click to the right, away from the character before the one that was
    // looked up.
    Click(Rect(Find(at)).center() + QPointF(2, 0), 2);
    QCOMPARE(FView->SelectedText(), selected);
  }

  // Each "at" is a whole word, because the test uses it twice: as the place to click and as the
  // text a double click must select. The expected paragraphs hold no end mark.
  void TripleClickSelectsTheParagraph_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a plain paragraph") << "beta"
                                       << "alpha beta gamma";
    QTest::newRow("a cell's one paragraph") << "ipm"
                                            << "ipm 5203,4";
    QTest::newRow("the second paragraph of a cell") << "two"
                                                    << "line two";
    QTest::newRow("the first paragraph of a cell") << "one"
                                                   << "line one";
  }
  void TripleClickSelectsTheParagraph() {
    QFETCH(QString, at);
    QFETCH(QString, selected);
    // One plain paragraph, then a row of two cells whose second cell holds two paragraphs. This
    // separates the bounds of a paragraph from those of its cell.
    TDocumentBuilder doc;
    doc.AppendText(u"alpha beta gamma", 0);
    doc.EndParagraph(0);
    doc.AppendText(u"ipm 5203,4", 0);
    doc.EndCell(0);
    doc.AppendText(u"line one", 0);
    doc.EndParagraph(0);
    doc.AppendText(u"line two", 0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(Fixtures::GridRow(2, 2400)));
    doc.AppendText(u"end", 0);
    TRichView& view = Show(doc.Finish());
    Click(Rect(Find(at)).center() + QPointF(2, 0), 3);
    QCOMPARE(view.SelectedText(), selected);
    // Two clicks alone still take a word, and a click after a pause starts afresh.
    Click(Rect(Find(at)).center() + QPointF(2, 0), 2);
    // These two clicks follow the triple click at the same point, so the check also shows that the
    // count starts again after three.
    QCOMPARE(view.SelectedText(), at);
  }

  void ShiftClickExtendsFromTheAnchor() {
    TRichView& view = Show(Fixtures::Sample());
    view.Select(2, 4);
    // Position 16 is the "d" of the row's second cell, so the selection grows from the paragraph
    // into the table while its anchor stays at 2.
    Click(Rect(16).center(), 1, Qt::ShiftModifier);
    QCOMPARE(view.SelectionStart(), 2u);
    QCOMPARE(view.Caret(), 16u);
    Click(Rect(1).center(), 1, Qt::ShiftModifier);
    // The caret now lies before the anchor, so the anchor is checked directly and not through
    // SelectionStart, as it was above.
    QCOMPARE(view.Anchor(), 2u);
    QCOMPARE(view.Caret(), 1u);
  }

  void ASelectionAcrossCellsShowsWholeCells_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<bool>>("cellsShown");
    // Cells of the one row "ab" | "cd" | "ef"; the probe is right of each cell's text.
    QTest::newRow("inside one cell: the glyphs only") << "a"
                                                      << "b" << QList<bool>{false, false, false};
    QTest::newRow("from one cell into the next") << "b"
                                                 << "d" << QList<bool>{true, true, false};
    QTest::newRow("from the paragraph above into the row") << "beta"
                                                           << "c" << QList<bool>{true, true, false};
    QTest::newRow("across the whole row") << "alpha"
                                          << "omega" << QList<bool>{true, true, true};
  }
  void ASelectionAcrossCellsShowsWholeCells() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<bool>, cellsShown);
    TRichView& view = Show(Fixtures::Sample());
    view.setFocus();
    // The end is exclusive, so adding 1 takes in the first character of the text looked up.
    view.Select(Find(from), Find(to) + 1);
    for (int c = 0; c < 3; ++c) {
      // The cells' texts start at 12, 15 and 18, each two letters and one cell end after the last.
      const QRectF cell = Rect(static_cast<std::uint32_t>(12 + 3 * c));
      // 1440 twips wide cells: 60 pixels further right is still inside the cell, past its two letters.
      const QPointF probe(cell.left() + 40, cell.center().y());
      QVERIFY2(IsHighlight(probe) == cellsShown[c], qPrintable(QStringLiteral("cell %1").arg(c)));
    }
  }

  void HeaderRowsStayPinnedUntilTheirTableEnds() {
    TRichView& view = Show(HeadedTable(300));
    QCOMPARE(view.PinnedHeight(), 0.0);
    const std::uint32_t header = Find(QStringLiteral("lemma0"));
    // The distance between the tops of two neighbouring rows takes in borders and padding, which
    // the height of a text line would leave out.
    const qreal rowHeight = Rect(Find(QStringLiteral("w1\t"))).top() - Rect(Find(QStringLiteral("w0\t"))).top();
    // Deep in the table the header row shows at the top, and a click there lands in it.
    view.Select(Find(QStringLiteral("w150\t")), Find(QStringLiteral("w150\t")));
    view.ScrollToCaret();
    QVERIFY(view.TopBlock() > 2);
    QVERIFY(qAbs(view.PinnedHeight() - rowHeight) <= 1);
    const std::uint32_t hit = view.PositionAt(QPointF(20, 3));
    // The header row is "lemma0", tab, "ipm0", tab, "LL0" and the row end: 6 + 1 + 4 + 1 + 3 + 2 =
    // 17 characters. Offsets 0 to 16 belong to it, and the row w0 starts at header + 17.
    QVERIFY2(hit >= header && hit < header + 16, qPrintable(QString::number(hit)));
    QVERIFY(Rect(view.Caret()).top() >= view.PinnedHeight());
    // Up from the row under the header goes to the row above it, not into the header.
    const std::uint32_t top = view.PositionAt(QPointF(20, view.PinnedHeight() + 2));
    view.Select(top, top);
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Up")));
    QVERIFY2(
        view.Caret() < top && view.Caret() > header + 16,
        qPrintable(QStringLiteral("%1 from %2: %3").arg(view.Caret()).arg(top).arg(view.Text().mid(view.Caret(), 8))));
    // The row reached must have been scrolled out from under the strip; half a pixel is left for
    // rounding.
    QVERIFY(Rect(view.Caret()).top() >= view.PinnedHeight() - 0.5);
    // At the end of the text the table's last rows still show under their header.
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    QVERIFY(qAbs(view.PinnedHeight() - rowHeight) <= 1);
  }

  void EachTablePinsItsOwnHeader() {
    // Two tables one right after the other, a paragraph, a third: shown in any order,
    // each keeps its own header row.
    TDocumentBuilder doc;
    TRowFormat head = Fixtures::GridRow(2, 2000);
    head.Header = true;
    const std::uint32_t headFormat = doc.InternRowFormat(head);
    const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(2, 2000));
    for (const QString& table : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
      // Tables A and B touch, so B's header row directly follows A's last body row; the paragraph
      // separates just B from C.
      if (table == u"C") {
        doc.AppendText(u"between", 0);
        doc.EndParagraph(0);
      }
      doc.AppendText(QStringLiteral("head") + table, 0);
      doc.EndCell(0);
      doc.AppendText(u"x", 0);
      doc.EndCell(0);
      doc.EndRow(headFormat);
      for (int i = 0; i < 60; ++i) {
        doc.AppendText(QStringLiteral("%1%2").arg(table).arg(i), 0);
        doc.EndCell(0);
        doc.AppendText(u"y", 0);
        doc.EndCell(0);
        doc.EndRow(bodyFormat);
      }
    }
    doc.AppendText(u"end", 0);
    TRichView& view = Show(doc.Finish());
    // The order jumps back as well as forward and comes to C twice, so a header kept from the
    // table shown before would be caught.
    for (const QString& table : {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
      const std::uint32_t row = Find(table + QStringLiteral("40\t"));
      view.Select(row, row);
      view.ScrollToCaret();
      QVERIFY(view.PinnedHeight() > 0);
      const std::uint32_t hit = view.PositionAt(QPointF(20, 3));
      const std::uint32_t header = Find(QStringLiteral("head") + table);
      // "headA" has five letters, so offsets 0 to 5 are its characters and the cell end.
      QVERIFY2(hit >= header && hit <= header + 5, qPrintable(table + QStringLiteral(": ") + view.Text().mid(hit, 8)));
    }
  }

  void PinnedHeaderFollowsTheTableEnd() {
    // As the table's end comes up to the top, its header goes up with it, then away.
    TRichView& view = Show(HeadedTable(40, 1, true, 40));
    const qreal rowHeight = Rect(Find(QStringLiteral("w1\t"))).top() - Rect(Find(QStringLiteral("w0\t"))).top();
    const std::uint32_t after = Find(QStringLiteral("after"));
    view.Select(after, after);
    view.ScrollToCaret();
    bool pushed = false;
    for (int step = 0; step < 400; ++step) {
      // "after" starts where the table ends, so its top stands for the table's bottom edge. It may
      // leave the view, so the empty result is handled: -1 stands for an end above the top, for
      // which no pinned height is expected.
      const std::optional<QRectF> end = view.PositionRect(after);
      const qreal tableEnd = end ? end->top() : -1;
      if (tableEnd < -rowHeight) break;
      // With rows 20 pixels high, a table end at 50 expects the full 20, one at 8 expects 8, as
      // the strip is pushed up, and one at -5 expects 0.
      const qreal expected = std::clamp(tableEnd, 0.0, rowHeight);
      QVERIFY2(
          qAbs(view.PinnedHeight() - expected) <= 1,
          qPrintable(QStringLiteral("pinned %1 with the table's end at %2").arg(view.PinnedHeight()).arg(tableEnd)));
      // Records that the loop met the strip partly pushed out. Without this the test could pass on
      // the full and the empty strip alone.
      pushed = pushed || (tableEnd > 1 && tableEnd < rowHeight - 1);
      const QPointF at(50, 50);
      // A wheel turn of 3 pixels down, less than a row's height, so the steps cannot jump over the
      // stretch where the header is pushed. 400 steps allow for 1200 pixels, well over the view's
      // height.
      QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(0, -3), QPoint(0, -3), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view.viewport(), &wheel);
    }
    QVERIFY(pushed);
    QCOMPARE(view.PinnedHeight(), 0.0);
  }

  void NothingIsPinnedWithoutHeaderRowsThatFit_data() {
    QTest::addColumn<int>("headers");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("height");
    QTest::newRow("rows not marked as header rows") << 1 << false << 300;
    // The 600 pixel view keeps nine one-line rows below half its height, so that their number
    // decides and not their size.
    QTest::newRow("more header rows than are pinned") << 9 << true << 600;
    // Half of 150 is 75 pixels, which five rows pass once each is over 15 pixels high.
    QTest::newRow("header rows taller than half the view") << 5 << true << 150;
  }
  void NothingIsPinnedWithoutHeaderRowsThatFit() {
    QFETCH(int, headers);
    QFETCH(bool, marked);
    QFETCH(int, height);
    TRichView& view = Show(HeadedTable(300, headers, marked), QSize(400, height));
    view.Select(Find(QStringLiteral("w150\t")), Find(QStringLiteral("w150\t")));
    view.ScrollToCaret();
    QCOMPARE(view.PinnedHeight(), 0.0);
  }

  void AFoundLineComesUpBelowTheHeaderWithContext_data() {
    QTest::addColumn<int>("headers");
    QTest::addColumn<QString>("found");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("far down a table with a header row") << 1 << "w250\t" << true;
    QTest::newRow("far down a table with two header rows") << 2 << "w250\t" << true;
    QTest::newRow("far down a table without one") << 0 << "w250\t" << true;
    QTest::newRow("the last row") << 1 << "w299\t" << true;
    QTest::newRow("a row already in view stays where it is") << 1 << "w3\t" << false;
  }
  void AFoundLineComesUpBelowTheHeaderWithContext() {
    QFETCH(int, headers);
    QFETCH(QString, found);
    QFETCH(bool, scrolls);
    // For 0 headers the table still gets one header row, left unmarked, so that case differs from
    // the first in the flag alone.
    TRichView& view = Show(HeadedTable(300, std::max(1, headers), headers > 0));
    const std::uint32_t start = Find(found);
    // -1 when the row is not on screen yet; the value is used just in the case where the row is
    // already in view.
    const qreal before = view.PositionRect(start) ? view.PositionRect(start)->top() : -1;
    view.Select(start, start + 3);
    view.ScrollToSelection();
    QCOMPARE(view.SelectionStart(), start);
    QCOMPARE(view.SelectionEnd(), start + 3);
    const QRectF row = Rect(start);
    // A row already in view must not move at all, so its top is compared with the one from before
    // the call, and the checks on context don't apply.
    if (!scrolls) {
      QCOMPARE(row.top(), before);
      return;
    }
    const qreal pinned = view.PinnedHeight();
    // The text's height plus 2 pixels stands in for a row with its borders, as a unit for counting
    // lines of context.
    const qreal line = row.height() + 2;
    const qreal height = view.viewport()->height();
    QCOMPARE(pinned > 0, headers > 0);
    if (found == QLatin1String("w299\t")) {
      // The end of the text cannot come up; the row still shows whole, below the header.
      QVERIFY(row.top() >= pinned && row.bottom() <= height);
      return;
    }
    // Two to four lines of context must show between header and row. With a header of 20 and a
    // line of 18 pixels, the row's top may lie from 56 to 92.
    QVERIFY2(row.top() >= pinned + 2 * line && row.top() <= pinned + 4 * line,
             qPrintable(QStringLiteral("row at %1, header %2").arg(row.top()).arg(pinned)));
  }
};

// The class uses Q_OBJECT and is defined in a .cpp, so the code moc generates for it has to be
// included after the class.
TOM3_TEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
