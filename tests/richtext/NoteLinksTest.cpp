// Footnotes and endnotes in the view: a short rule above the notes after the
// body, and a mark that takes the reader to its note on a click, and back.

#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "richtext/TNoteLinks.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

std::unique_ptr<TRichView> ShowNotes() {
  auto view =
      Render::Show(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/render_footnotes.rtf")), QSize(640, 480));
  QApplication::processEvents();
  return view;
}

// The middle of the character at pos, where a person clicks it.
QPoint Middle(TRichView& view, std::uint32_t pos) {
  const QRectF left = *view.PositionRect(pos), right = *view.PositionRect(pos + 1);
  return QPointF((left.left() + right.left()) / 2, left.center().y()).toPoint();
}

}  // namespace

class NoteLinksTest : public QObject {
  Q_OBJECT
private slots:
  void RuleAboveTheNotes() {
    auto view = ShowNotes();
    const QImage shot = Render::Grab(*view);
    const std::uint32_t notes = view->Document().NotesStart();
    QCOMPARE(view->Text().mid(notes, 2), QStringLiteral("1 "));
    const QRectF body = *view->PositionRect(notes - 2), note = *view->PositionRect(notes);
    // Between the body's last line and the first note's, one row of ink two inches long from the note's left.
    int ruleRow = -1;
    for (int y = static_cast<int>(body.bottom()) + 1; y < static_cast<int>(note.top()); ++y) {
      if (Render::Count(shot, QRect(0, y, 640, 1), Render::IsInk) > 0) {
        QCOMPARE(ruleRow, -1);
        ruleRow = y;
      }
    }
    QVERIFY2(ruleRow >= 0, "no rule above the notes");
    const auto [left, right] = Render::InkColumns(shot, QRect(0, ruleRow, 640, 1));
    QVERIFY2(std::abs(left - note.left()) <= 1, qPrintable(QString::number(left)));
    QVERIFY2(std::abs(right - left + 1 - 192) <= 1, qPrintable(QString::number(right - left + 1)));
    QVERIFY2(note.top() - ruleRow >= 4, qPrintable(QString::number(note.top() - ruleRow)));
  }

  // A click on a mark selects the other end's mark, in view; anywhere else it places the caret.
  void ClickJumps_data() {
    QTest::addColumn<QString>("from");  // the text the clicked mark ends
    QTest::addColumn<QString>("to");    // the text the selected mark begins
    QTest::newRow("footnote mark to its note") << "here1"
                                               << "1 The footnote";
    QTest::newRow("endnote mark to its note") << "therei"
                                              << "i The endnote";
    QTest::newRow("a note's mark back") << "\n1"
                                        << "1 and an";
    QTest::newRow("an endnote's mark back") << "\ni"
                                            << "i.";
  }
  void ClickJumps() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto view = ShowNotes();
    const QString& text = view->Text();
    const auto mark = static_cast<std::uint32_t>(text.indexOf(from) + from.size() - 1);
    const auto target = static_cast<std::uint32_t>(text.indexOf(to));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Middle(*view, mark));
    QCOMPARE(view->SelectionStart(), target);
    QCOMPARE(view->SelectionEnd(), target + 1);
    QVERIFY(view->PositionRect(target).has_value());
  }

  void ClickElsewherePlacesTheCaret() {
    auto view = ShowNotes();
    const auto at = static_cast<std::uint32_t>(view->Text().indexOf(u"footnote here") + 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->PositionRect(at)->center().toPoint());
    QCOMPARE(view->SelectionStart(), view->SelectionEnd());
    QVERIFY(view->Caret() == at || view->Caret() == at + 1);
  }

  // Only a mark's own characters are links; a document without notes has none.
  void Targets() {
    const TRichDocument doc = LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/render_footnotes.rtf"));
    const QString& text = doc.Text();
    const auto mark = static_cast<std::uint32_t>(text.indexOf(u"here1") + 4);
    QCOMPARE(TNoteLinks::OfCharacter(doc, mark)->Start, doc.Notes().at(0).Note);
    QVERIFY(!TNoteLinks::OfCharacter(doc, mark - 1));
    QVERIFY(!TNoteLinks::OfCharacter(doc, mark + 1));
    QVERIFY(!TNoteLinks::OfCharacter(doc, doc.Notes().at(0).Note + 1));
    QVERIFY(!TNoteLinks::OfCharacter(TRichDocument(), 0));
  }
};

TOM3_TEST_MAIN(NoteLinksTest)
#include "NoteLinksTest.moc"
