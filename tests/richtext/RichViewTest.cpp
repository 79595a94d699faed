/*
 * Drives a TRichView with synthetic mouse, wheel and key events and checks what it shows, selects,
 * copies and scrolls. A test builds or loads a TRichDocument, hands it to Show, which displays it
 * in the one view the fixture owns, and then compares positions, counters or grabbed pixels.
 * Positions are character offsets into the whole text, where a cell ends in a tab and a row or
 * paragraph in CR LF. Expected pixel values rest on 96 pixels an inch and a text margin of 2
 * pixels. Event recording for the accessibility test is shared through a static list, as Qt takes
 * a plain function there.
 */
#include "TDocumentFixtures.h"
#include "TViewFixture.h"
#include "file/TChapterLoader.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QTest>

// What the view told assistive technology.
static QList<QPair<QAccessible::Event, int>> gAccessibleEvents;
// Copies the values out while the event is alive. The type decides which cast is valid; an event
// of another kind is stored with position -1, which is what the test for TextUpdated looks for.
static void RecordAccessibleEvent(QAccessibleEvent* event) {
  int position = -1;
  if (event->type() == QAccessible::TextCaretMoved)
    position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
  if (event->type() == QAccessible::TextSelectionChanged)
    position = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionStart();
  gAccessibleEvents.append({event->type(), position});
}

// Line breaks between paragraphs of one cell.
static qsizetype CellLineBreaks(const TRichDocument& doc) {
  // Counts only the LF, so a CR LF pair counts once. Breaks that end rows or lie outside the table
  // belong to no cell's range and are left out.
  qsizetype count = 0;
  for (const TCell& cell : doc.Cells()) count += QStringView(doc.Text()).mid(cell.Start, cell.Length).count(u'\n');
  return count;
}

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name with
// _data added. Column names and types there must match the QFETCH lines. Helpers stay above the
// slots section, or they would be run as tests too.
class RichViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  // Takes the document by value and moves it on. The reference returned is valid until the next
  // Show or until cleanup, since the fixture keeps the only owning pointer.
  TRichView& Show(TRichDocument doc, QSize size = QSize(400, 300)) {
    FView = Fixtures::ShowView(std::move(doc), size);
    return *FView;
  }

  // Turns a text position into a point to click, in viewport coordinates. The position must be on
  // screen. It aborts through qFatal because the QVERIFY macros leave with a plain return, which a
  // function with a result can't use.
  QPointF At(std::uint32_t pos) {
    const std::optional<QRectF> rect = FView->PositionRect(pos);
    if (!rect) qFatal("position %u is not shown", pos);
    return rect->center();
  }

  // Mouse events go to the viewport, where a scroll area receives them, while the tests send keys
  // to the view itself. Here button is the one that changed and buttons are those held afterwards:
  // a move has NoButton and LeftButton, a release LeftButton and NoButton. sendEvent returns after
  // delivery, so a test can check the result at once.
  void SendMouse(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, point, FView->viewport()->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(FView->viewport(), &event);
  }

  // Highlight-coloured pixels in the viewport.
  int HighlightPixels() {
    // Grabbing paints the viewport anew, so the count reflects the present selection and focus
    // without waiting for a paint event.
    const QImage image = FView->viewport()->grab().toImage();
    // The Active colour is used even when the view has no focus, so a selection kept without focus
    // must be painted in that same colour to be counted. Only exact matches count; blended glyph
    // edges don't.
    const QRgb highlight = FView->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == highlight;
    return count;
  }

private slots:
  // Runs after each data row, so a row never inherits the scroll position, zoom or selection of
  // the one before.
  void cleanup() { FView.reset(); }

  // The sample reads "alpha beta" at 0 to 10, CR LF, the cells "ab" at 12, "cd" at 15 and "ef" at
  // 18, CR LF at 20, and "omega" at 22 to 27. A point beyond a line's end must give the position
  // before the break, so 10 and not 12, and 20 and not 22.
  void HitTestFindsTheNearestPosition_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("expected");
    QTest::newRow("left of a paragraph") << "left-line0" << 0;
    QTest::newRow("right of a paragraph") << "right-line0" << 10;
    QTest::newRow("start of cell 1") << "cell0" << 12;
    QTest::newRow("start of cell 2") << "cell1" << 15;
    QTest::newRow("start of cell 3") << "cell2" << 18;
    QTest::newRow("right end inside cell 1") << "cell0-right" << 14;
    QTest::newRow("right of the table") << "right-row" << 20;
    QTest::newRow("below the text") << "below" << 27;
  }
  void HitTestFindsTheNearestPosition() {
    QFETCH(QString, where);
    QFETCH(int, expected);
    TRichView& view = Show(Fixtures::Sample());
    // The heights come from positions known to be on each line, so the test doesn't depend on the
    // font's line height; only the x values are worked out by hand.
    const qreal line0 = At(0).y(), row = At(12).y();
    // Cell edges are in twips, 1440 to the inch. At 96 pixels an inch a cell is 96 wide, so
    // "cell1" is hit at 2 + 96 + 3 = 101 and "cell0-right" at 2 + 96 - 3 = 95, still left of the
    // edge. That second point must give 14, the end of "ab", and not 15 in the next cell.
    const qreal cellWidth = 1440 * view.logicalDpiX() / 1440.0;  // an inch
    const qreal margin = 2;
    const QHash<QString, QPointF> points = {
        {"left-line0", {0, line0}},
        {"right-line0", {view.viewport()->width() - 1.0, line0}},
        {"cell0", {margin + 3, row}},
        {"cell1", {margin + cellWidth + 3, row}},
        {"cell2", {margin + 2 * cellWidth + 3, row}},
        {"cell0-right", {margin + cellWidth - 3, row}},
        {"right-row", {view.viewport()->width() - 1.0, row}},
        {"below", {view.viewport()->width() - 1.0, view.viewport()->height() - 1.0}},
    };
    QCOMPARE(view.PositionAt(points.value(where)), static_cast<std::uint32_t>(expected));
  }

  void PositionRectAndHitTestAgree_data() {
    QTest::addColumn<int>("pos");
    // Covers starts, middles and ends of paragraphs and cells. 11 and 21 are not among them, as
    // they fall between a CR and its LF.
    for (int pos : {0, 5, 10, 12, 13, 14, 15, 17, 18, 20, 22, 26, 27}) QTest::addRow("%d", pos) << pos;
  }
  // The way from position to rectangle and the way back must be inverses; the mouse tests rely on
  // this when they aim with At.
  void PositionRectAndHitTestAgree() {
    QFETCH(int, pos);
    TRichView& view = Show(Fixtures::Sample());
    QCOMPARE(view.PositionAt(At(static_cast<std::uint32_t>(pos))), static_cast<std::uint32_t>(pos));
  }

  void ParagraphFormatsPlaceText_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("leftIndent");
    QTest::addColumn<int>("firstIndent");
    QTest::addColumn<int>("rightTab");
    QTest::addColumn<int>("pos");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    // Text "ab\tcd"; an inch is 96 pixels here, and the text starts 2 pixels in.
    QTest::newRow("flush left") << int(TAlign::Left) << 0 << 0 << 0 << 0 << 1.0 << 3.0;
    // 1440 twips are 96 pixels, plus the 2 of the margin makes 98, with one pixel allowed either
    // way. The row below adds 720 twips, or 48 pixels, for 146.
    QTest::newRow("left indent of an inch") << int(TAlign::Left) << 1440 << 0 << 0 << 0 << 97.0 << 99.0;
    QTest::newRow("first-line indent adds to it") << int(TAlign::Left) << 1440 << 720 << 0 << 0 << 145.0 << 147.0;
    QTest::newRow("centred") << int(TAlign::Center) << 0 << 0 << 0 << 0 << 150.0 << 200.0;
    QTest::newRow("right-aligned ends at the right edge") << int(TAlign::Right) << 0 << 0 << 0 << 5 << 395.0 << 400.0;
    // The stop is at 2880 twips, so 192 + 2 = 194. Position 5 is the end of "cd", and a right tab
    // must place that end, not the start of "cd", at the stop.
    QTest::newRow("a right tab ends text at the stop") << int(TAlign::Left) << 0 << 0 << 2880 << 5 << 193.0 << 195.0;
  }
  void ParagraphFormatsPlaceText() {
    QFETCH(int, align);
    QFETCH(int, leftIndent);
    QFETCH(int, firstIndent);
    QFETCH(int, rightTab);
    QFETCH(int, pos);
    QFETCH(double, minX);
    QFETCH(double, maxX);
    TDocumentBuilder doc;
    TParaFormat para;
    para.Align = static_cast<TAlign>(align);
    para.LeftIndent = leftIndent;
    para.FirstIndent = firstIndent;
    // Zero stands for no tab stop in the data rows, so the format then keeps its default list.
    if (rightTab > 0) para.Tabs.push_back(TTabStop{rightTab, TTabKind::Right});
    doc.AppendText(u"ab\tcd", 0);
    doc.EndParagraph(doc.InternParaFormat(para));
    // Two pixels more than the viewport should have, for the frame. The two checks that follow pin
    // the width and resolution the expected values were worked out for, so a different setup fails
    // there and not with a puzzling x.
    TRichView& view = Show(doc.Finish(), QSize(402, 300));
    QCOMPARE(view.viewport()->width(), 400);
    QCOMPARE(view.logicalDpiX(), 96);
    const qreal x = view.PositionRect(static_cast<std::uint32_t>(pos))->left();
    QVERIFY2(x >= minX && x <= maxX, qPrintable(QString::number(x)));
  }

  void MouseSelects_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<bool>("shiftClick");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("drag forward in a paragraph") << 1 << 5 << false << 1 << 4;
    // The caret ends up at 2, before the anchor at 8, yet the selection must still be reported in
    // text order: start 2, length 6.
    QTest::newRow("drag backward") << 8 << 2 << false << 2 << 6;
    QTest::newRow("drag from a paragraph into a cell") << 6 << 16 << false << 6 << 10;
    QTest::newRow("drag across cells and rows") << 13 << 24 << false << 13 << 11;
    QTest::newRow("shift-click extends") << 3 << 19 << true << 3 << 16;
  }
  void MouseSelects() {
    QFETCH(int, press);
    QFETCH(int, dragTo);
    QFETCH(bool, shiftClick);
    QFETCH(int, start);
    QFETCH(int, length);
    TRichView& view = Show(Fixtures::Sample());
    // Both points are taken before the first event, so nothing the press does to the view can
    // shift the target.
    const QPointF from = At(static_cast<std::uint32_t>(press)), to = At(static_cast<std::uint32_t>(dragTo));
    SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    if (shiftClick) {
      SendMouse(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
      SendMouse(QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    } else {
      // A stop halfway makes the drag pass through an intermediate selection, which the last move
      // must replace rather than add to.
      SendMouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
      SendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.SelectionStart(), static_cast<std::uint32_t>(start));
    QCOMPARE(view.SelectionEnd() - view.SelectionStart(), static_cast<std::uint32_t>(length));
    // The caret follows the pointer, so it is the start of the selection after a backward drag and
    // its end after a forward one.
    QCOMPARE(view.Caret(), static_cast<std::uint32_t>(dragTo));
  }

  void DoubleClickSelectsAWord_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("word");
    QTest::newRow("second word of a paragraph") << 7 << "beta";
    QTest::newRow("first word") << 1 << "alpha";
    QTest::newRow("word in a cell") << 16 << "cd";
    QTest::newRow("last word of the text") << 25 << "omega";
  }
  // Position 7 lies between "b" and "eta", and the whole of "beta" must be selected without the
  // space before it. In a cell, the word must stop at the cell's tab.
  void DoubleClickSelectsAWord() {
    QFETCH(int, pos);
    QFETCH(QString, word);
    TRichView& view = Show(Fixtures::Sample());
    const QRectF rect = *view.PositionRect(static_cast<std::uint32_t>(pos));
    // Just right of the caret position, on the character itself.
    const QPointF point = rect.center() + QPointF(2, 0);
    // This is the order in which Qt delivers a real double click: the first click arrives as an
    // ordinary press and release, and the second press is replaced by the double-click event.
    SendMouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    SendMouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.SelectedText(), word);
  }

  void KeyboardMovesAndSelects_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // CR LF must act as one step: from 10 the caret goes to 12, never to 11 between the two
    // characters. A cell's tab is a single character, so 14 goes to 15.
    QTest::newRow("shift+right over a paragraph end takes CR LF") << 10 << "Shift+Right" << 10 << 2;
    QTest::newRow("shift+left over a paragraph end takes CR LF") << 12 << "Shift+Left" << 10 << 2;
    QTest::newRow("right steps over CR LF") << 10 << "Right" << 12 << 0;
    QTest::newRow("shift+right over a cell tab") << 14 << "Shift+Right" << 14 << 1;
    QTest::newRow("shift+end selects to the line end") << 0 << "Shift+End" << 0 << 10;
    QTest::newRow("home goes to the line start") << 7 << "Home" << 0 << 0;
    QTest::newRow("ctrl+end goes to the text end") << 3 << "Ctrl+End" << 27 << 0;
    QTest::newRow("ctrl+shift+home selects to the start") << 24 << "Ctrl+Shift+Home" << 0 << 24;
    QTest::newRow("ctrl+a selects everything") << 5 << "Ctrl+A" << 0 << 27;
    // Moving down keeps the column: position 1 is one character into the paragraph and lands at
    // 13, one character into "ab", which gives a length of 12. The next two rows go between 13 and
    // 23 in the same way.
    QTest::newRow("down from a paragraph enters the row") << 1 << "Shift+Down" << 1 << 12;
    QTest::newRow("down from the row reaches the last paragraph") << 13 << "Down" << 23 << 0;
    QTest::newRow("up from the last line reaches the row") << 23 << "Up" << 13 << 0;
    QTest::newRow("left collapses a selection to its start") << 3 << "Shift+Right,Shift+Right,Left" << 3 << 0;
    QTest::newRow("ctrl+right goes to the next word") << 1 << "Ctrl+Right" << 6 << 0;
    QTest::newRow("ctrl+right steps over a paragraph end") << 6 << "Ctrl+Right,Ctrl+Right" << 12 << 0;
    QTest::newRow("ctrl+shift+left selects back to the word start") << 9 << "Ctrl+Shift+Left" << 6 << 3;
    // 15 is the start of "cd". Two steps back must cross the tab at 14 and reach 12, the start of
    // "ab", without leaving the row.
    QTest::newRow("ctrl+left from a cell start goes back over the tab") << 15 << "Ctrl+Left,Ctrl+Left" << 12 << 0;
  }
  void KeyboardMovesAndSelects() {
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(int, start);
    QFETCH(int, length);
    TRichView& view = Show(Fixtures::Sample());
    view.Select(static_cast<std::uint32_t>(caret), static_cast<std::uint32_t>(caret));
    // The comma separates keystrokes in the data and each is sent on its own. For plain moves the
    // expected length is 0, so the start compared below is the caret itself.
    for (const QString& key : keys.split(u',')) QTest::keySequence(&view, QKeySequence(key));
    QCOMPARE(view.SelectionStart(), static_cast<std::uint32_t>(start));
    QCOMPARE(view.SelectionEnd() - view.SelectionStart(), static_cast<std::uint32_t>(length));
  }

  void CopyPutsCellsAndRowsOnTheClipboard_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("ctrl+c") << "Ctrl+C";
    QTest::newRow("ctrl+insert") << "Ctrl+Ins";
  }
  void CopyPutsCellsAndRowsOnTheClipboard() {
    QFETCH(QString, keys);
    TDocumentBuilder doc;
    Fixtures::AppendTable(doc, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
    TRichView& view = Show(doc.Finish());
    // Both rows expect the same text, so without clearing, what the first shortcut copied could
    // let the second pass.
    QGuiApplication::clipboard()->clear();
    // The text is a1 at 0, b1 at 3, c1 at 6, then CR LF, a2 at 10 and b2 at 13. Selecting 1 to 14
    // touches five cells; c2 is outside and must not be copied.
    view.Select(1, 14);  // from inside "a1" to inside "b2": the cells go whole
    QTest::keySequence(&view, QKeySequence(keys));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a1\tb1\tc1\na2\tb2"));
  }

  void EveryFixtureShowsAndCopiesWhole_data() {
    QTest::addColumn<QString>("path");
    // TOM3_FIXTURES is a string literal macro, joined with the subfolder at compile time. Rows are
    // named after their files, so a failure tells which document caused it.
    const QDir dir(QStringLiteral(TOM3_FIXTURES "/rtf"));
    for (const QString& name : dir.entryList({QStringLiteral("*.rtf")}))
      QTest::newRow(qPrintable(name)) << dir.filePath(name);
  }
  void EveryFixtureShowsAndCopiesWhole() {
    QFETCH(QString, path);
    TRichView& view = Show(LoadRichTextFile(path));
    // The grab forces a paint of the top of the document, and the one after Ctrl+End a paint of
    // its end, so both ends of each file go through layout and drawing.
    view.viewport()->grab();
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    view.viewport()->grab();
    QVERIFY(view.PositionRect(view.Caret()).has_value());
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+A")));
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+C")));
    // Every word comes along; only a cell's own line breaks become spaces, as rows end at line breaks.
    const QString copied = QGuiApplication::clipboard()->text();
    // simplified() turns each run of white space into one space, so tabs, CR LF and replaced line
    // breaks compare equal and only the words count. The line structure is checked separately by
    // the next comparison.
    QCOMPARE(copied.simplified(), view.Text().simplified());
    QCOMPARE(copied.count(u'\n'), view.Text().count(u'\n') - CellLineBreaks(view.Document()));
  }

  void NothingChangesTheText() {
    TRichView& view = Show(Fixtures::Sample());
    const QString before = view.Text();
    // With a range selected, a key that edits would have something to delete or replace, so a
    // change would show.
    view.Select(3, 8);
    for (const char* key : {"X", "Backspace", "Del", "Return", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Tab"})
      QTest::keySequence(&view, QKeySequence(QString::fromLatin1(key)));
    QCOMPARE(view.Text(), before);
  }

  void ScrollBarsShowOnlyWhenNeeded_data() {
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("cellTwips");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    // Five cells of 1000 twips are 5000 twips, about 333 pixels, and fit into 500. Five of 3000
    // are 1000 pixels and don't. The mixed rows also check that one bar, by taking room, doesn't
    // bring up the other.
    QTest::newRow("a short text") << 3 << 1000 << false << false;
    QTest::newRow("a long text") << 500 << 1000 << true << false;
    QTest::newRow("a wide table") << 3 << 3000 << false << true;
    QTest::newRow("long and wide") << 500 << 3000 << true << true;
  }
  void ScrollBarsShowOnlyWhenNeeded() {
    QFETCH(int, paragraphs);
    QFETCH(int, cellTwips);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    TDocumentBuilder doc;
    for (int i = 0; i < paragraphs; ++i) {
      doc.AppendText(QStringLiteral("line %1").arg(i), 0);
      doc.EndParagraph(0);
    }
    Fixtures::AppendTable(doc, {{"a", "b", "c", "d", "e"}}, cellTwips);
    TRichView& view = Show(doc.Finish(), QSize(500, 300));
    QCOMPARE(view.verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(view.horizontalScrollBar()->isVisible(), horizontal);
  }

  // A new text starts at its top left: nothing of the previous one's scrolling stays.
  void ANewDocumentStartsAtTheLeft() {
    TDocumentBuilder wide;
    Fixtures::AppendTable(wide, {{"a", "b", "c", "d", "e"}}, 3000);
    TRichView& view = Show(wide.Finish(), QSize(500, 300));
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // Makes sure there was scrolling to lose; otherwise the final check for 0 would prove nothing.
    QVERIFY(view.horizontalScrollBar()->value() > 0);
    TDocumentBuilder again;
    // The new table is as wide as the old one, so the scroll bar's range alone wouldn't force the
    // value back to 0. SetDocument has to reset it.
    Fixtures::AppendTable(again, {{"a", "b", "c", "d", "e"}}, 3000);
    view.SetDocument(again.Finish());
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
  }

  void WheelAndKeysScroll_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("minTop");
    QTest::addColumn<int>("maxTop");
    QTest::addColumn<double>("zoom");
    QTest::newRow("a wheel notch down scrolls three lines") << "wheel-down" << 3 << 3 << 1.0;
    QTest::newRow("a wheel notch up at the top stays") << "wheel-up" << 0 << 0 << 1.0;
    // How many lines fit on a page depends on the font, so the page rows allow a range, while a
    // wheel notch must move exactly three lines.
    QTest::newRow("page down scrolls about a page") << "PgDown" << 10 << 40 << 1.0;
    QTest::newRow("page down twice scrolls two pages") << "PgDown,PgDown" << 25 << 80 << 1.0;
    QTest::newRow("ctrl+end then ctrl+home returns to the top") << "Ctrl+End,Ctrl+Home" << 0 << 0 << 1.0;
    QTest::newRow("ctrl+wheel up zooms in") << "ctrl-wheel-up" << 0 << 0 << 1.1;
    QTest::newRow("ctrl+wheel down zooms out") << "ctrl-wheel-down" << 0 << 0 << 1 / 1.1;
  }
  void WheelAndKeysScroll() {
    QFETCH(QString, action);
    QFETCH(int, minTop);
    QFETCH(int, maxTop);
    QFETCH(double, zoom);
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("line %1").arg(i);
    TRichView& view = Show(Fixtures::Paragraphs(lines));
    for (const QString& step : action.split(u',')) {
      if (step.contains(QLatin1String("wheel"))) {
        // 120 is one notch of an ordinary wheel in Qt's units, and a positive value turns away
        // from the user, which scrolls up or, with Ctrl, zooms in.
        const int delta = step.endsWith(QLatin1String("up")) ? 120 : -120;
        const auto modifiers = step.startsWith(QLatin1String("ctrl")) ? Qt::ControlModifier : Qt::NoModifier;
        const QPointF at(50, 50);
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
      } else {
        QTest::keySequence(&view, QKeySequence(step));
      }
    }
    QVERIFY2(view.TopBlock() >= static_cast<std::size_t>(minTop) && view.TopBlock() <= static_cast<std::size_t>(maxTop),
             qPrintable(QString::number(view.TopBlock())));
    QVERIFY(qAbs(view.Zoom() - zoom) < 1e-9);
    // Keys move the caret, and the view must follow it. The wheel scrolls without moving the
    // caret, so there it may be out of sight.
    QVERIFY(view.PositionRect(view.Caret()).has_value() || action.contains(QLatin1String("wheel")));
  }

  void ScrollsAMatchFarDownIntoView_data() {
    QTest::addColumn<int>("line");
    QTest::newRow("far down") << 90000;
    QTest::newRow("the last line") << 99999;
    QTest::newRow("the first line after being far down") << 0;
  }
  void ScrollsAMatchFarDownIntoView() {
    QFETCH(int, line);
    QStringList lines;
    for (int i = 0; i < 100000; ++i) lines << QStringLiteral("line %1 of the chapter").arg(i);
    TRichView& view = Show(Fixtures::Paragraphs(lines));
    view.Select(static_cast<std::uint32_t>(view.Text().size() - 3), static_cast<std::uint32_t>(view.Text().size()));
    view.ScrollToCaret();
    const QString key = QStringLiteral("\nline %1 ").arg(line);
    const qsizetype found = line == 0 ? 0 : view.Text().indexOf(key) + 1;
    QVERIFY(found >= 0);
    view.Select(static_cast<std::uint32_t>(found), static_cast<std::uint32_t>(found + 4));
    view.ScrollToCaret();
    const std::optional<QRectF> start = view.PositionRect(static_cast<std::uint32_t>(found));
    const std::optional<QRectF> end = view.PositionRect(static_cast<std::uint32_t>(found + 4));
    QVERIFY(start && end);
    // Both ends of the four selected characters must lie fully inside the viewport, so a match
    // that is merely laid out or cut off at an edge doesn't count.
    QVERIFY(QRectF(view.viewport()->rect()).contains(start->united(*end)));
  }

  // Guards the cost of large documents: LayoutCount is read as a running total, so the later steps
  // compare differences. Laying out all 200000 rows at any step would exceed the limits by far.
  void AHugeDocumentLaysOutOnlyWhatIsShown() {
    TRichView& view = Show(Fixtures::BigTable(200000), QSize(600, 400));
    view.viewport()->grab();
    const std::size_t shown = view.LayoutCount();
    // One screen of rows for the top, one for finding where the end page begins,
    // and again for the relayouts of showing and resizing.
    QVERIFY2(shown < 200, qPrintable(QString::number(shown)));
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    view.viewport()->grab();
    QVERIFY2(view.LayoutCount() - shown < 100, qPrintable(QString::number(view.LayoutCount() - shown)));
    // Being at the end means that the top block is one of the last hundred or so; the top of the
    // last page is found by measuring, so the exact row isn't fixed.
    QVERIFY(view.TopBlock() > 199900);
    QVERIFY(view.PositionRect(view.Caret()).has_value());
    const std::size_t atEnd = view.LayoutCount();
    // The vertical bar counts blocks, not pixels, so its value is the top block. That lets it jump
    // to the middle without knowing the height of the rows above.
    view.verticalScrollBar()->setValue(100000);
    view.viewport()->grab();
    QCOMPARE(view.TopBlock(), std::size_t{100000});
    QVERIFY(view.LayoutCount() - atEnd < 100);
  }

  void AParagraphWithoutBreaksIsLaidOutInCuts() {
    TDocumentBuilder doc;
    QString words;
    // A thousand words take 10 * 3 + 90 * 4 + 900 * 5 = 4890 characters, so the paragraph has
    // 978000 characters and only spaces to break at.
    for (int i = 0; i < 200000; ++i) words += QStringLiteral("w%1 ").arg(i % 1000);
    doc.AppendText(words, 0);
    TRichView& view = Show(doc.Finish());
    view.viewport()->grab();
    QVERIFY(view.LayoutCount() < 50);
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    view.viewport()->grab();
    QVERIFY(view.LayoutCount() < 100);
    // Scrolled by cuts of the paragraph, not inside one layout of all of it.
    QVERIFY(view.TopBlock() > 100);
    // The cuts are a matter of layout only: no break may appear in the text, and the hit test at
    // the end must still give offsets into the whole text.
    QCOMPARE(view.Text(), words);
    const std::optional<QRectF> end = view.PositionRect(view.Caret());
    QVERIFY(end && QRectF(view.viewport()->rect()).contains(*end));
    QCOMPARE(view.PositionAt(end->center()), view.Caret());
  }

  void ARowOfAHundredThousandCellsShowsItsFirstOnes() {
    TDocumentBuilder doc;
    for (int c = 0; c < 100000; ++c) {
      doc.AppendText(QString::number(c), 0);
      doc.EndCell(0);
    }
    // 100000 cells of 300 twips would be 100000 * 20 = 2000000 pixels wide, far beyond the limit
    // checked below.
    doc.EndRow(doc.InternRowFormat(Fixtures::GridRow(100000, 300)));
    doc.AppendText(u"after", 0);
    TRichView& view = Show(doc.Finish());
    view.viewport()->grab();
    QCOMPARE(view.PositionAt(QPointF(5, 5)), 0u);
    // Edges past any real page are clamped: the row has a finite width.
    QVERIFY(view.horizontalScrollBar()->maximum() < 100000);
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    QCOMPARE(view.SelectedText(), QString());
    // The last cell is followed by the row's CR LF directly, with no tab of its own.
    QVERIFY(view.Text().endsWith(u"99999\r\nafter"));
    QVERIFY(view.PositionRect(view.Caret()).has_value());
  }

  // Each row pushes one value to the limit of its type and keeps the others ordinary, so a failure
  // points to the value that caused it. 65535 is the largest size a 16-bit field can hold.
  void HostileFormatsStayWithinBounds_data() {
    QTest::addColumn<int>("cellx");
    QTest::addColumn<int>("rowLeft");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("halfPoints");
    QTest::newRow("a cell edge at the end of the range") << INT_MAX << 0 << 0 << 0;
    QTest::newRow("a negative cell edge") << INT_MIN << 0 << 0 << 0;
    QTest::newRow("a zero-width cell") << 0 << 0 << 0 << 0;
    QTest::newRow("a row far to the left") << 1440 << INT_MIN << 0 << 0;
    QTest::newRow("a huge indent") << 1440 << 0 << INT_MAX << 0;
    QTest::newRow("a huge negative indent") << 1440 << 0 << INT_MIN << 0;
    QTest::newRow("a huge font") << 1440 << 0 << 0 << 65535;
  }
  void HostileFormatsStayWithinBounds() {
    QFETCH(int, cellx);
    QFETCH(int, rowLeft);
    QFETCH(int, indent);
    QFETCH(int, halfPoints);
    TDocumentBuilder doc;
    TCharFormat big;
    big.SizeHalfPoints = static_cast<std::uint16_t>(halfPoints);
    TParaFormat para;
    // One value goes into all four fields, so sums such as left plus first-line indent are
    // exercised with two extremes at once.
    para.LeftIndent = para.RightIndent = para.FirstIndent = para.SpaceBefore = indent;
    const std::uint32_t format = doc.InternCharFormat(big), paraFormat = doc.InternParaFormat(para);
    TRowFormat row = Fixtures::GridRow(3, 1440);
    row.Left = rowLeft;
    // Only the second of three edges is replaced, so it need not lie between its neighbours any
    // more, and cells can end before they begin.
    row.Cells[1].RightEdge = cellx;
    const std::uint32_t rowFormat = doc.InternRowFormat(row);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {  // one cell more than the row has edges
        doc.AppendText(QStringLiteral("cell %1 text that wraps").arg(c), format);
        doc.EndCell(paraFormat);
      }
      doc.EndRow(rowFormat);
      doc.AppendText(u"a paragraph between rows", format);
      doc.EndParagraph(paraFormat);
    }
    TRichView& view = Show(doc.Finish());
    view.viewport()->grab();
    QVERIFY(view.horizontalScrollBar()->maximum() < 100000);
    QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+End")));
    view.viewport()->grab();
    QVERIFY(view.PositionRect(view.Caret()).has_value());
    // The text size itself is allowed, as it is the caret position after the last character. Which
    // position is hit doesn't matter here, only that it is within the text.
    QCOMPARE(view.PositionAt(QPointF(5, 5)) <= view.Text().size(), true);
  }

  void AnAutomaticBorderTakesTheTextColour() {
    // A red dotted top must not lend its colour to the automatic sides drawn after it.
    TDocumentBuilder doc;
    TRowFormat row = Fixtures::GridRow(1, 1440);
    row.Cells[0].Top = TBorder{TBorderStyle::Dotted, 15, 0xC00000};
    doc.AppendText(u"cell", 0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(row));
    TRichView& view = Show(doc.Finish());
    const QImage image = view.viewport()->grab().toImage();
    // This gives x = 97, the last pixel of the cell. The sample is taken at y = 10, below the
    // dotted top, so it sees the right side alone.
    const int right = 2 + 96 - 1;  // the margin, an inch of cell, the line inside it
    const QColor edge = image.pixelColor(right, 10);
    QCOMPARE(edge, view.palette().color(QPalette::Text));
  }

  void SelectionIsHiddenWithoutFocusOnlyWhenAsked_data() {
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden without focus") << true << false << false;
    QTest::newRow("kept without focus") << false << false << true;
    QTest::newRow("shown with focus") << true << true << true;
  }
  void SelectionIsHiddenWithoutFocusOnlyWhenAsked() {
    QFETCH(bool, hide);
    QFETCH(bool, focus);
    QFETCH(bool, shown);
    TRichView& view = Show(Fixtures::Sample());
    // Pins the default before it is changed: a new view hides its selection when it has no focus.
    QVERIFY(view.HideSelection());
    view.SetHideSelection(hide);
    view.Select(0, 10);
    if (focus) {
      view.activateWindow();
      view.setFocus();
      // The window system grants activation and focus some time after the request, so the test
      // waits for both before it counts pixels.
      QVERIFY(QTest::qWaitForWindowActive(&view));
      QTRY_VERIFY(view.hasFocus());
    } else {
      view.clearFocus();
    }
    // A small threshold instead of zero keeps a few stray pixels of the same colour from passing
    // for a selection.
    QCOMPARE(HighlightPixels() > 20, shown);
  }

  void AccessibilityHearsOfCaretSelectionAndText() {
    TRichView& view = Show(Fixtures::Sample());
    // Only a platform with an accessibility bridge (a desktop with AT-SPI) passes events on.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
      QSKIP("no accessibility bridge is listening on this platform");
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(RecordAccessibleEvent);
    gAccessibleEvents.clear();
    view.Select(15, 17);
    view.SetDocument(Fixtures::Sample());
    // The handler is global to the process, so it is put back before the checks: a failing QVERIFY
    // leaves the function at once and would otherwise leave the recorder installed.
    QAccessible::installUpdateHandler(previous);
    // Select takes the anchor first and the caret second, so the caret is reported at 17 and the
    // selection at its start, 15. The checks look for the events anywhere in the list, as further
    // ones and their order don't matter.
    QVERIFY(gAccessibleEvents.contains(qMakePair(QAccessible::TextCaretMoved, 17)));
    QVERIFY(gAccessibleEvents.contains(qMakePair(QAccessible::TextSelectionChanged, 15)));
    QVERIFY(gAccessibleEvents.contains(qMakePair(QAccessible::TextUpdated, -1)));
  }

  void AccessibilityExposesTextCaretAndSelection() {
    TRichView& view = Show(Fixtures::Sample());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible);
    QVERIFY(accessible->state().readOnly);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 27);
    QCOMPARE(text->text(12, 20), QStringLiteral("ab\tcd\tef"));
    // A caret without a range must count as no selection, not as an empty one.
    QCOMPARE(text->selectionCount(), 0);
    view.Select(15, 17);
    int start = -1, end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 15);
    QCOMPARE(end, 17);
    QCOMPARE(text->cursorPosition(), 17);
    // Setting the cursor from outside must drop the selection too, so the anchor has to move to 22
    // along with the caret.
    text->setCursorPosition(22);
    QCOMPARE(view.Caret(), 22u);
    QCOMPARE(view.Anchor(), 22u);
    const QRect rect = text->characterRect(22);
    QVERIFY(rect.isValid());
    // Both calls work in screen coordinates, so the round trip also checks that the view's place
    // on the screen is added and taken off alike.
    QCOMPARE(text->offsetAtPoint(rect.center()), 22);
  }
};

// The .moc include after this line must stay: a Q_OBJECT class declared in a source file gets its
// meta-object code from there, and it has to follow the class.
TOM3_TEST_MAIN(RichViewTest)
#include "RichViewTest.moc"
