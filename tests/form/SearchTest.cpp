/*
 * These tests pin down one rule from two sides: a match counts only at the very start of a line,
 * and the answer is the offset of that start or -1. FindLineStart is called directly on strings,
 * and it is also reached by typing into Edit2 and clicking Button4 in the window. Both sides draw
 * on AddSearchCases, so the function and the button must agree on the shared rows, and PlainScan
 * serves as a slow reference for longer texts. For the window tests the text first becomes an RTF
 * chapter file, so OpenChapterWithText has to run before Search.
 */
#include "ContentsClicks.h"
#include "form/ApplicationTitle.h"
#include "form/LineSearch.h"
#include "richtext/TRichView.h"
#include "support/TBoxWatcher.h"
#include "support/TFormFixture.h"
#include "support/TVolumeFixture.h"
#include "support/TestMain.h"

#include <QLineEdit>

// The search for the first line that begins with the typed word: the function over
// a text, and the button in a real window over a chapter loaded from a file.
class TSearchTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // QtTest runs init and cleanup around every data row, so no selection, caret or typed query
  // carries over from one case to the next.
  void init();
  void cleanup();
  void FindsTheFirstLineBeginningWithTheQuery_data();
  void FindsTheFirstLineBeginningWithTheQuery();
  void LongTextsAgreeWithAPlainScan_data();
  void LongTextsAgreeWithAPlainScan();
  void ButtonSelectsTheQueryOrSaysNotFound_data();
  void ButtonSelectsTheQueryOrSaysNotFound();
  void MatchFarDownIsScrolledToAndStaysHighlighted();
  void NotFoundKeepsTheEarlierSelection();
  void EnterInTheBoxDoesNotSearch();

private:
  void OpenChapterWithText(const QString& text);
  void Search(const QString& query);

  // Declared in the order they are built, so plain destruction also takes the window away before
  // the files it reads.
  std::unique_ptr<TVolumeFixture> FVolume;
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

const QString kNotFound = QStringLiteral("Не найдено!");

// A chapter file holding text: lines become paragraphs, a line with tabs a table row.
QByteArray ChapterRtf(const QString& text) {
  QByteArray rtf = "{\\rtf1\\ansi\\uc1 ";
  auto escaped = [](QStringView part) {
    QByteArray out;
    for (const QChar c : part) {
      if (c.unicode() < 0x80 && c != u'\\' && c != u'{' && c != u'}') {
        out += char(c.unicode());
      } else {
        out += "\\u" + QByteArray::number(qint16(c.unicode())) + "?";
      }
    }
    return out;
  };
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(u'\t');
    if (cells.size() > 1) {
      rtf += "\\trowd";
      // Each \cellx gives the right edge of a cell measured from the row's start, so the values
      // must grow: three cells get 2000, 4000 and 6000.
      for (qsizetype c = 0; c < cells.size(); ++c) rtf += "\\cellx" + QByteArray::number(2000 * (c + 1));
      rtf += " ";
      for (const QString& cell : cells) rtf += "\\intbl " + escaped(cell) + "\\cell ";
      rtf += "\\row ";
    } else {
      rtf += escaped(lines[i]);
      // \par ends a paragraph, so writing it after the last line would add an empty line that the
      // original text does not have.
      if (i + 1 < lines.size()) rtf += "\\par ";
    }
  }
  return rtf + "}";
}

// Small texts where each line is a paragraph; CR LF between them, none at the end.
const QString kTable = QStringLiteral("Header\r\nword\t12\t0.5\r\nother\tword\r\nlast");

}  // namespace

void TSearchTest::init() {
  FVolume = std::make_unique<TVolumeFixture>();
  QVERIFY(FVolume->Valid());
  FVolume->WriteVolume();
  // The volume is written before the form exists, so the window starts with its files in place.
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
}

void TSearchTest::cleanup() {
  FForm.reset();
  FVolume.reset();
}

namespace {

// The cases, for the function and for the button. A single-line box cannot take a
// line break or a tab, so the queries with them are for the function only.
void AddSearchCases(bool typedOnly) {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("start");  // where the selection starts, -1 for not found
  // "alpha one" has 9 characters and CR LF adds 2, so "beta" starts at 11; "beta two" and its line
  // end take 10 more, which puts "gamma" at 21.
  const QString three = QStringLiteral("alpha one\r\nbeta two\r\ngamma three");
  QTest::newRow("first line") << three << "alpha" << 0;
  QTest::newRow("middle line") << three << "beta" << 11;
  QTest::newRow("last line") << three << "gamma" << 21;
  QTest::newRow("a whole last line") << three << "gamma three" << 21;
  QTest::newRow("only inside lines") << three << "two" << -1;
  if (!typedOnly) QTest::newRow("the query spans the line end") << three << "one\r\nbeta" << -1;
  QTest::newRow("lower case misses the capital") << QStringLiteral("Alpha\r\nBeta") << "beta" << -1;
  QTest::newRow("capital finds the capital") << QStringLiteral("alpha\r\nBeta") << "Beta" << 7;
  QTest::newRow("the first of several lines") << QStringLiteral("x\r\nword a\r\nword b") << "word" << 3;
  QTest::newRow("the first line before later ones") << QStringLiteral("word a\r\nword b") << "word" << 0;
  QTest::newRow("trailing space needs the space") << QStringLiteral("cats\r\ncat\r\ncat food") << "cat " << 11;
  QTest::newRow("without it the first line") << QStringLiteral("cats\r\ncat\r\ncat food") << "cat" << 0;
  QTest::newRow("a leading space") << QStringLiteral("a\r\n b") << " b" << 3;
  // An empty query matches just after the first line feed, never at offset 0: here the feed is at
  // 2, so the answer is 3. With a single line there is no feed, hence -1 in the rows below.
  QTest::newRow("empty query, several lines") << QStringLiteral("a\r\nb\r\nc") << "" << 3;
  QTest::newRow("empty query, empty first line") << QStringLiteral("\r\nsecond") << "" << 2;
  QTest::newRow("empty query, one line") << QStringLiteral("single line") << "" << -1;
  QTest::newRow("empty query, empty text") << QString() << "" << -1;
  QTest::newRow("Cyrillic, exact case") << QStringLiteral("яблоко красное\r\nЯблоко зелёное") << "Яблоко" << 16;
  QTest::newRow("Cyrillic, first line") << QStringLiteral("яблоко\r\nЯблоко") << "яблоко" << 0;
  QTest::newRow("typographic apostrophe")
      << QStringLiteral("x\r\nHalvery's a\r\nHalvery\u2019s b") << QStringLiteral("Halvery\u2019s") << 16;
  QTest::newRow("plain apostrophe") << QStringLiteral("x\r\nHalvery\u2019s b\r\nHalvery's a") << "Halvery's" << 16;
  QTest::newRow("query longer than the text") << QStringLiteral("ab") << "abc" << -1;
  QTest::newRow("query longer than the last line") << QStringLiteral("x\r\nab") << "abc" << -1;
  QTest::newRow("a table row's first cell") << kTable << "word" << 8;
  if (!typedOnly) QTest::newRow("across the first cell") << kTable << "word\t12" << 8;
  // Cells of a row are separated by tabs, not line feeds, so only the first cell counts as the
  // start of a line.
  QTest::newRow("not a later cell") << kTable << "12" << -1;
  QTest::newRow("not a later cell's word") << QStringLiteral("Header\r\nother\tword") << "word" << -1;
}

}  // namespace

void TSearchTest::FindsTheFirstLineBeginningWithTheQuery_data() { AddSearchCases(false); }

void TSearchTest::FindsTheFirstLineBeginningWithTheQuery() {
  QFETCH(QString, text);
  QFETCH(QString, query);
  QFETCH(int, start);
  QCOMPARE(int(FindLineStart(text, query)), start);
}

namespace {

// The search as the key describes it, one position after another.
qsizetype PlainScan(const QString& text, const QString& query) {
  // The first line has no line feed before it and needs its own check. An empty query is kept out,
  // as it would match every text at 0.
  if (!query.isEmpty() && text.startsWith(query)) return 0;
  const QString key = QChar(u'\n') + query;
  for (qsizetype i = 0; i + key.size() <= text.size(); ++i) {
    // The key includes the line feed, so the line itself starts one further on: in "x\r\nword a"
    // the key for "word" is found at 2 and the result is 3.
    if (QStringView(text).mid(i, key.size()) == key) return i + 1;
  }
  return -1;
}

}  // namespace

void TSearchTest::LongTextsAgreeWithAPlainScan_data() {
  QTest::addColumn<QString>("query");
  QTest::newRow("one character") << "w";
  QTest::newRow("a word") << "word";
  QTest::newRow("first and last alike, middle not") << "wXrd";
  QTest::newRow("Cyrillic") << "слово";
  QTest::newRow("longer than a vector") << "word word word word";
  QTest::newRow("empty") << "";
}

void TSearchTest::LongTextsAgreeWithAPlainScan() {
  // Long enough for vector compares, with the line at every offset against them and
  // near misses (same first and last character) before it.
  QFETCH(QString, query);
  const QStringList fillers = {QStringLiteral("wOrd word"), QStringLiteral("wXXd"), QStringLiteral("word"),
                               QStringLiteral("x word"), QStringLiteral("слово")};
  // Each extra "a" moves all later lines by one character. With four cuts per offset, every query
  // is tried on 96 texts.
  for (int offset = 0; offset < 24; ++offset) {
    for (int cut = 0; cut <= 3; ++cut) {
      QString text = QString(offset, u'a');
      for (int line = 0; line < 6; ++line) text += QStringLiteral("\r\n") + fillers[(line + offset) % fillers.size()];
      // The last line holds the query short by cut characters. The clamp matters for short
      // queries, because left() with a negative count returns the whole string.
      text += QStringLiteral("\r\n") + query.left(qMax<qsizetype>(0, query.size() - cut)) + QStringLiteral(" tail");
      // Trimming the end also puts the text's end at different places: for "word" and a cut of 3,
      // "w tail" is removed whole and the text stops right after a line feed.
      text.chop(cut * 2);
      QCOMPARE(FindLineStart(text, query), PlainScan(text, query));
    }
  }
}

void TSearchTest::OpenChapterWithText(const QString& text) {
  FVolume->Write(QStringLiteral("CHAPTERS/tableI.rtf"), ChapterRtf(text));
  ClickButton(Form1->Button1);
  ClickLine(0);
  QVERIFY(Form1->Button4->Visible());
  QCOMPARE(Form1->RichEdit1->Text(), text);
}

// Each character travels as the event's text without a key code, so Cyrillic and the typographic
// apostrophe are entered just like Latin letters.
void TSearchTest::Search(const QString& query) {
  auto* edit = static_cast<QLineEdit*>(Form1->Edit2->Widget());
  edit->setFocus();
  edit->clear();
  // Typed, not set: the box takes the query as a reader enters it.
  for (const QChar c : query) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
  QCOMPARE(Form1->Edit2->Text(), query);
  ClickButton(Form1->Button4);
}

void TSearchTest::ButtonSelectsTheQueryOrSaysNotFound_data() { AddSearchCases(true); }

void TSearchTest::ButtonSelectsTheQueryOrSaysNotFound() {
  QFETCH(QString, text);
  QFETCH(QString, query);
  QFETCH(int, start);
  OpenChapterWithText(text);
  // A failed check inside a helper returns only from the helper, so the test has to stop here
  // itself.
  if (QTest::currentTestFailed()) return;
  bool editShownDuringBox = true;
  TBoxWatcher boxes([&] { editShownDuringBox = Form1->Edit2->Visible(); });
  Search(query);
  if (start < 0) {
    QCOMPARE(boxes.Seen().size(), 1);
    const TSeenBox& box = boxes.Seen().first();
    QCOMPARE(box.Title, ApplicationTitle());
    QCOMPARE(box.Text, kNotFound);
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.Modal);
    // The box holds the search key hidden while the message is up.
    QVERIFY(!editShownDuringBox);
    QCOMPARE(Form1->RichEdit1->SelStart(), 0);
    QCOMPARE(Form1->RichEdit1->SelLength(), 0);
  } else {
    QVERIFY(boxes.Seen().isEmpty());
    QCOMPARE(Form1->RichEdit1->SelStart(), start);
    // The selection covers the query, not the line; for an empty query it is just a caret at the
    // start of the second line.
    QCOMPARE(Form1->RichEdit1->SelLength(), int(query.size()));
  }
  QVERIFY(Form1->Edit2->Text().isEmpty());
  QVERIFY(Form1->Edit2->Visible());
  // Found or not, a search leaves HideSelection off, which lets a selection stay painted while the
  // focus is elsewhere.
  QVERIFY(!Form1->RichEdit1->HideSelection());
  QCOMPARE(Form1->Caption(), QString());
}

void TSearchTest::MatchFarDownIsScrolledToAndStaysHighlighted() {
  QStringList lines;
  for (int i = 0; i < 20000; ++i) lines << QStringLiteral("row%1 value %2").arg(i).arg(i % 97);
  lines[15000] = QStringLiteral("needle far down");
  OpenChapterWithText(lines.join(QStringLiteral("\r\n")));
  TRichView* view = Form1->RichEdit1->View();
  // The target must start out of view, or the position check after the search would prove no
  // scrolling.
  QVERIFY(!view->PositionRect(Form1->RichEdit1->Text().indexOf(QStringLiteral("needle"))).has_value());
  Search(QStringLiteral("needle"));
  const int start = int(Form1->RichEdit1->Text().indexOf(QStringLiteral("\r\nneedle")) + 2);
  QCOMPARE(Form1->RichEdit1->SelStart(), start);
  QCOMPARE(Form1->RichEdit1->SelLength(), 6);
  QTRY_VERIFY(Form1->Button4->Focused());
  QVERIFY(!Form1->RichEdit1->Focused());
  // In view and painted in the highlight colour, though the view has no focus.
  const std::optional<QRectF> at = view->PositionRect(std::uint32_t(start));
  QVERIFY(at.has_value());
  QVERIFY(view->viewport()->rect().contains(at->toRect().center()));
  // The Active group is named because an unfocused view could otherwise be painted in a different,
  // inactive highlight colour.
  const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
  const QImage image = view->viewport()->grab().toImage();
  int highlighted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) highlighted += image.pixelColor(x, y) == highlight;
  }
  // Only exact colour matches count, so glyphs and their blended edges are left out; a low
  // threshold is enough to show that a highlight was painted.
  QVERIFY(highlighted > 20);
}

void TSearchTest::NotFoundKeepsTheEarlierSelection() {
  OpenChapterWithText(QStringLiteral("first\r\nsecond word\r\nthird"));
  TBoxWatcher boxes;
  Search(QStringLiteral("second"));
  QCOMPARE(Form1->RichEdit1->SelStart(), 7);
  QCOMPARE(Form1->RichEdit1->SelLength(), 6);
  // "word" stands in the second line but not at its start, so this search must fail and leave the
  // selection at 7 alone.
  Search(QStringLiteral("word"));
  QCOMPARE(boxes.Seen().size(), 1);
  QCOMPARE(boxes.Seen().first().Text, kNotFound);
  QCOMPARE(Form1->RichEdit1->SelStart(), 7);
  QCOMPARE(Form1->RichEdit1->SelLength(), 6);
  QVERIFY(Form1->Edit2->Text().isEmpty());
  QVERIFY(Form1->Edit2->Visible());
  // The search starts at the top each time: the same line again.
  Search(QStringLiteral("se"));
  QCOMPARE(Form1->RichEdit1->SelStart(), 7);
  QCOMPARE(Form1->RichEdit1->SelLength(), 2);
  // One watcher spans all three searches, so a count still at 1 shows that the last one raised no
  // message.
  QCOMPARE(boxes.Seen().size(), 1);
}

void TSearchTest::EnterInTheBoxDoesNotSearch() {
  OpenChapterWithText(QStringLiteral("first\r\nsecond"));
  TBoxWatcher boxes;
  auto* edit = static_cast<QLineEdit*>(Form1->Edit2->Widget());
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("second"));
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Enter);
  // Gives queued events time to run, so a search started late would still be caught by the checks
  // below.
  QTest::qWait(50);
  QCOMPARE(Form1->Edit2->Text(), QStringLiteral("second"));
  QCOMPARE(Form1->RichEdit1->SelLength(), 0);
  QCOMPARE(Form1->RichEdit1->SelStart(), 0);
  QVERIFY(boxes.Seen().isEmpty());
  // Still on, as it would not be after any search; a search for "second" would also have emptied
  // the box and moved the selection to 7.
  QVERIFY(Form1->RichEdit1->HideSelection());
}

TOM3_TEST_MAIN(TSearchTest)
#include "SearchTest.moc"
