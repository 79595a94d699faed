// What a copy puts on the clipboard: plain text, HTML and RTF of the selection,
// read back the way a spreadsheet or a word processor would read them.
#include "export/TClipboardExport.h"
#include "file/TChapterLoader.h"
#include "richtext/TDocumentFixtures.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// "Заголовок" in bold, CR LF, a header row "лемма" | "ipm" and two rows "w<i>" |
// "<i>,5" with shaded right-aligned numbers, CR LF, "конец".
TRichDocument Chapter() {
  TDocumentBuilder doc;
  TCharFormat bold;
  bold.Bold = true;
  bold.SizeHalfPoints = 28;
  // The heading alone has a character format of its own; the rest of the text uses format 0.
  doc.AppendText(u"Заголовок", doc.InternCharFormat(bold));
  doc.EndParagraph(0);
  TRowFormat head = Fixtures::GridRow(2, 2000);
  head.Header = true;
  const std::uint32_t headFormat = doc.InternRowFormat(head);
  const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(2, 2000, 0xE0E0E0));
  TParaFormat right;
  right.Align = TAlign::Right;
  const std::uint32_t rightPara = doc.InternParaFormat(right);
  doc.AppendText(u"лемма", 0);
  doc.EndCell(0);
  doc.AppendText(u"ipm", 0);
  doc.EndCell(0);
  // A row gets its format when it ends, after its cells, so the formats are interned beforehand
  // and passed by index.
  doc.EndRow(headFormat);
  for (int i = 1; i <= 2; ++i) {
    doc.AppendText(QStringLiteral("w%1").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("%1,5").arg(i), 0);
    // Only the second column is right-aligned: the paragraph format goes in with the end of each
    // cell.
    doc.EndCell(rightPara);
    doc.EndRow(bodyFormat);
  }
  doc.AppendText(u"конец", 0);
  return doc.Finish();
}

// Gives the first occurrence, so a search text must not turn up earlier in the document than the
// place meant. A missing text stops the run, since -1 cast to an unsigned position would become a
// huge offset.
std::uint32_t Find(const TRichDocument& doc, const QString& what) {
  const qsizetype at = doc.Text().indexOf(what);
  if (at < 0) qFatal("no %s in the text", qPrintable(what));
  return static_cast<std::uint32_t>(at);
}

// The tables of an HTML text as a word processor's reader finds them: rows of cell texts.
QList<QList<QStringList>> HtmlTables(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  QList<QList<QStringList>> tables;
  // Only the direct children of the root frame are looked at, so a table nested in a cell is not
  // listed by itself. Frames that are not tables are skipped.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QList<QStringList> rows;
    for (int r = 0; r < table->rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // The cell is read by selecting from its first to its last position. In selectedText a
        // paragraph break is U+2029, not a line feed.
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cells << text.selectedText();
      }
      rows << cells;
    }
    tables << rows;
  }
  return tables;
}

}  // namespace

class ClipboardTest : public QObject {
  Q_OBJECT

private slots:
  void ExportsTheSelectionInEachFormat_data() {
    // The selection runs from the start of "from" to the end of "to"; an empty "to" selects just
    // "from".
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QString>("rtfRows");  // the rows RTF gives back, cells by "|", rows by "/"
    QTest::newRow("inside one paragraph: formatted text") << "головок"
                                                          << ""
                                                          << "головок" << 0 << "";
    QTest::newRow("inside one cell: its text") << "емм"
                                               << ""
                                               << "емм" << 0 << "";
    // Starts two letters into "лемма" and ends at the "p" of "ipm", yet both cells are expected
    // whole: a selection that crosses a cell border widens to full cells.
    QTest::newRow("from a cell into the next: whole cells") << "мма"
                                                            << "p"
                                                            << "лемма\tipm" << 1 << "лемма|ipm";
    // Ends in the first cell of the last row, so that row is expected with one cell and no tab
    // after it, while the rows above it are complete.
    QTest::newRow("across rows: a table of whole cells") << "емма"
                                                         << "w2"
                                                         << "лемма\tipm\nw1\t1,5\nw2" << 3 << "лемма|ipm/w1|1,5/w2";
    QTest::newRow("from the heading through the table")
        << "Заголовок"
        << "конец"
        << "Заголовок\nлемма\tipm\nw1\t1,5\nw2\t2,5\nконец" << 3 << "лемма|ipm/w1|1,5/w2|2,5";
  }
  void ExportsTheSelectionInEachFormat() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, text);
    QFETCH(int, tableRows);
    QFETCH(QString, rtfRows);
    const TRichDocument doc = Chapter();
    const std::uint32_t start = Find(doc, from);
    // For "головок" this gives 2 to 9: it starts two letters into the heading and is seven letters
    // long.
    const std::uint32_t end = to.isEmpty() ? start + static_cast<std::uint32_t>(from.size())
                                           : Find(doc, to) + static_cast<std::uint32_t>(to.size());
    const TClipboardExport part(doc, start, end, QStringLiteral("Tahoma"));
    QCOMPARE(part.Text(u"\n"), text);
    QCOMPARE(part.Text(u"\r\n"), QString(text).replace(u'\n', QLatin1String("\r\n")));

    // HTML: a table of the rows and cells, read back as a word processor would.
    const QList<QList<QStringList>> tables = HtmlTables(part.Html());
    // A selection inside one paragraph or one cell must not bring a table along, so zero rows
    // means no table at all.
    QCOMPARE(tables.size(), tableRows > 0 ? 1 : 0);
    if (tableRows > 0) {
      QCOMPARE(tables[0].size(), tableRows);
      QStringList rows;
      for (QStringList cells : tables[0]) {
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();  // a short last row
        rows << cells.join(u'|');
      }
      QCOMPARE(rows.join(u'/'), rtfRows);
    } else {
      QTextDocument html;
      html.setHtml(part.Html());
      // Trimmed because only the text matters here, not white space that the HTML may add around
      // it.
      QCOMPARE(html.toPlainText().trimmed(), text);
    }

    // RTF: our own reader gives back the same text, rows and cells.
    const QByteArray rtf = part.Rtf();
    QVERIFY(rtf.startsWith("{\\rtf1"));
    for (char c : rtf) QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF is 7-bit: Cyrillic goes as \\uN");
    const TRichDocument back = ParseRichText(rtf);
    QStringList rows;
    for (const TBlock& block : back.Blocks()) {
      // A negative Row marks a block outside the tables; otherwise it is an index into Rows(), one
      // block for each row.
      if (block.Row < 0) continue;
      const TRow& row = back.Rows()[static_cast<std::size_t>(block.Row)];
      QStringList cells;
      for (std::uint32_t c = 0; c < row.CellCount; ++c) {
        // The cells of a row lie side by side in Cells(), starting at FirstCell, and each one
        // points to its stretch of the document's text.
        const TCell& cell = back.Cells()[row.FirstCell + c];
        cells << back.Text().mid(cell.Start, cell.Length);
      }
      rows << cells.join(u'|');
    }
    QCOMPARE(rows.join(u'/'), rtfRows);
    // The document's own text already has a tab between cells and CR LF between rows and
    // paragraphs, so changing the line ends is enough to compare it with the plain text copied.
    QCOMPARE(QString(back.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n")), text);
  }

  void FormatsGoWithTheText() {
    const TRichDocument doc = Chapter();
    const std::uint32_t start = Find(doc, QStringLiteral("Заголовок"));
    // 9 is the length of "Заголовок", so the selection stops before the line break.
    const TClipboardExport heading(doc, start, start + 9, QStringLiteral("Tahoma"));
    QVERIFY(heading.Html().contains(QLatin1String("font-weight:bold")));
    // Sizes are kept in half points: 28 is 14pt in HTML, and comes back as 28 from RTF below.
    QVERIFY(heading.Html().contains(QLatin1String("font-size:14pt")));
    const TRichDocument back = ParseRichText(heading.Rtf());
    // RunAt gives the index of the run at a text position, and the run's Format is in turn an
    // index into CharFormats.
    QVERIFY(back.CharFormats()[back.Runs()[back.RunAt(0)].Format].Bold);
    QCOMPARE(back.CharFormats()[back.Runs()[back.RunAt(0)].Format].SizeHalfPoints, 28);

    // A table keeps its grid, shading, right-aligned numbers and header row.
    const TClipboardExport table(doc, Find(doc, QStringLiteral("лемма")), Find(doc, QStringLiteral("конец")),
                                 QStringLiteral("Tahoma"));
    const QByteArray rtf = table.Rtf();
    QVERIFY(rtf.contains("\\trhdr"));
    const TRichDocument grid = ParseRichText(rtf);
    QCOMPARE(grid.Rows().size(), std::size_t{3});
    // Row 0 is the header, so row 1 is the first one with shading and a number.
    const TRowFormat& body = grid.RowFormats()[grid.Rows()[1].RowFormat];
    QCOMPARE(body.Cells.size(), std::size_t{2});
    // Right edges add up from the left: two columns of 2000 end at 2000 and 4000.
    QCOMPARE(body.Cells[0].RightEdge, 2000);
    QCOMPARE(body.Cells[1].RightEdge, 4000);
    // The three colour parts are equal, so the value reads the same in whichever order they are
    // stored, here and in the HTML below.
    QCOMPARE(body.Cells[1].Shading, TColorRef{0xE0E0E0});
    QCOMPARE(body.Cells[0].Bottom.Style, TBorderStyle::Single);
    const TCell& number = grid.Cells()[grid.Rows()[1].FirstCell + 1];
    QCOMPARE(grid.ParaFormats()[number.ParaFormat].Align, TAlign::Right);
    const QString html = table.Html();
    QVERIFY(html.contains(QLatin1String("background-color:#e0e0e0")));
    QVERIFY(html.contains(QLatin1String("text-align:right")));
  }

  // A table nested in a cell: copied inside the cell it goes as a little table of its
  // own; copied with whole rows it stays in its cell, so the row keeps its columns.
  void ANestedTableCopiesInItsCell_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside the nested table") << "n1"
                                             << "n4"
                                             << "n1\tn2\nn3\tn4";
    QTest::newRow("inside the outer cell") << "outer"
                                           << "after"
                                           << "outer\nn1\tn2\nn3\tn4\nafter";
    // Starts in the nested table and ends in the next outer cell, so the whole outer row is taken,
    // "outer" and "n1" included. The nested breaks turn into spaces, as a tab or line feed there
    // would read as another column or row.
    QTest::newRow("whole rows") << "n3"
                                << "second"
                                << "outer n1 n2 n3 n4 after\tsecond";
  }
  void ANestedTableCopiesInItsCell() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, text);
    // A nested row is described after its cells. The \nonesttables group is for readers without
    // nested tables; one that knows them must skip it, or its \par would add an empty paragraph.
    const QByteArray row = "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}";
    const TRichDocument doc = ParseRichText("{\\rtf1\\ansi\\trowd\\cellx5000\\cellx9000\\intbl outer\\par"
                                            "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell" +
                                            row + "\\pard\\intbl\\itap2 n3\\nestcell n4\\nestcell" + row +
                                            "\\pard\\intbl after\\cell second\\cell\\row}");
    // Makes sure the nesting was understood at all; otherwise the texts below would be checked on
    // a document without nested rows.
    QCOMPARE(doc.NestedRows().size(), std::size_t(2));
    const TClipboardExport part(doc, Find(doc, from), Find(doc, to) + static_cast<std::uint32_t>(to.size()), QString());
    QCOMPARE(part.Text(u"\n"), text);
  }

  void AHugeSelectionGoesAsTextOnly() {
    const TRichDocument doc = Fixtures::BigTable(200000);
    const TClipboardExport all(doc, 0, static_cast<std::uint32_t>(doc.Text().size()), QString());
    // Guards the test itself: if the limit is raised above the size of this table, it fails here
    // rather than at the empty flavours.
    QVERIFY(doc.Text().size() > TClipboardExport::kMaxFormattedChars);
    QVERIFY(all.Html().isEmpty());
    QVERIFY(all.Rtf().isEmpty());
    // The two counts can be compared because each CR LF in the document holds exactly one line
    // feed.
    QCOMPARE(all.Text(u"\n").count(u'\n'), doc.Text().count(u'\n'));
  }

  // A copy's flavours are read from the view's document when asked for; a document
  // replaced, or a view closed, before the paste leaves them as they were copied.
  void FlavoursOutliveTheirDocument_data() {
    QTest::addColumn<bool>("closeView");
    QTest::newRow("another document shown") << false;
    QTest::newRow("view closed") << true;
  }
  void FlavoursOutliveTheirDocument() {
    QFETCH(bool, closeView);
    // On the heap, so that the view can be destroyed before the clipboard is read.
    auto view = std::make_unique<TRichView>();
    TClipboardExport::Install(*view);
    view->SetDocument(Chapter());
    // Ends after the "1" of "1,5"; the whole cell is expected all the same.
    view->Select(Find(view->Document(), QStringLiteral("лемма")), Find(view->Document(), QStringLiteral("1,5")) + 1);
    // Cleared first, so that data left by an earlier test cannot pass for this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(view.get(), QKeySequence::Copy);
    // Comes after the copy and before any flavour is read, so what is read below can no longer
    // come from the view's current document.
    if (closeView) view.reset();
    else view->SetDocument(Fixtures::BigTable(10));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("лемма\tipm\nw1\t1,5"));
    // value() gives an empty list when the index is out of range, so a missing table or row fails
    // the comparison instead of crashing.
    QCOMPARE(HtmlTables(data->html()).value(0).value(1), (QStringList{QStringLiteral("w1"), QStringLiteral("1,5")}));
    QVERIFY(data->data(QStringLiteral("text/rtf")).contains("w1"));
  }

  void AHugeCopyGoesAsTextAndTellsTheReader() {
    TRichView view;
    QStringList told;
    // The second argument receives the messages meant for the reader; the other tests install the
    // export without it.
    TClipboardExport::Install(view, [&](const QString& message) { told.append(message); });
    view.SetDocument(Fixtures::BigTable(200000));
    view.SelectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(&view, QKeySequence::Copy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(!data->hasHtml());
    QVERIFY(!data->hasFormat(QStringLiteral("text/rtf")));
    QCOMPARE(data->text().count(u'\n'), view.Text().count(u'\n'));
    QCOMPARE(told.size(), 1);
    // The message must name the limit in plain digits, as QString::number writes them, without
    // separators between the thousands.
    QVERIFY2(told.front().contains(QString::number(TClipboardExport::kMaxFormattedChars)), qPrintable(told.front()));
    // Within the limit nothing is said.
    view.Select(0, 1000);
    QTest::keySequence(&view, QKeySequence::Copy);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
    // Still the one message from the first copy: the second one added none.
    QCOMPARE(told.size(), 1);
  }

  void CopyOffersTextHtmlAndRtf() {
    TRichView view;
    TClipboardExport::Install(view);
    view.SetDocument(Chapter());
    view.show();
    // Lets the events from show() be handled before the selection is made. The other tests copy
    // from a view that was never shown.
    QApplication::processEvents();
    // Ends after the "w" of "w2", and the cell still has to come whole.
    view.Select(Find(view.Document(), QStringLiteral("емма")), Find(view.Document(), QStringLiteral("w2")) + 1);
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(&view, QKeySequence::Copy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("лемма\tipm\nw1\t1,5\nw2"));
    QVERIFY(data->html().contains(QLatin1String("<table")));
    QVERIFY(data->data(QStringLiteral("text/rtf")).contains("\\trowd"));
  }
};

// Widgets and the clipboard need an application object, which the QTEST_APPLESS_MAIN used by the
// document tests does not create.
TOM3_TEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
