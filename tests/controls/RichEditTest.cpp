#include "controls/Colors.h"
#include "controls/Exception.h"
#include "controls/TForm.h"
#include "controls/TRichEdit.h"
#include "richtext/TDocumentFixtures.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RichEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm> FForm;
  std::unique_ptr<TRichEdit> FEdit;
  QTemporaryDir FDir;

  TRichEdit& Edit() {
    FForm = std::make_unique<TForm>();
    FForm->SetClientSize(600, 400);
    FForm->SetFont(DesignFont());
    FEdit = std::make_unique<TRichEdit>(FForm.get());
    FEdit->SetBounds(0, 0, 600, 400);
    FForm->Widget()->show();
    QApplication::processEvents();
    return *FEdit;
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = FDir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

private slots:
  void cleanup() {
    FEdit.reset();
    FForm.reset();
  }

  void SelStartAndSelLengthCountTheText_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a word") << 6 << 4 << 6 << "beta";
    QTest::newRow("a paragraph break counts two") << 10 << 2 << 10 << "\r\n";
    QTest::newRow("across a paragraph break into a cell") << 8 << 6 << 8 << "ta\r\nab";
    QTest::newRow("a cell tab counts one") << 13 << 3 << 13 << "b\tc";
    QTest::newRow("a whole row") << 12 << 8 << 12 << "ab\tcd\tef";
    QTest::newRow("the last line") << 22 << 5 << 22 << "omega";
    QTest::newRow("a length past the end is cut") << 24 << 100 << 24 << "ega";
    QTest::newRow("a start past the end is the end") << 40 << 3 << 27 << "";
    QTest::newRow("nothing selected") << 15 << 0 << 15 << "";
  }
  void SelStartAndSelLengthCountTheText() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selStart);
    QFETCH(QString, selected);
    TRichEdit& edit = Edit();
    edit.View()->SetDocument(Fixtures::Sample());
    edit.SetSelStart(start);
    QCOMPARE(edit.SelLength(), 0);
    edit.SetSelLength(length);
    QCOMPARE(edit.SelStart(), selStart);
    QCOMPARE(edit.SelLength(), selected.size());
    QCOMPARE(edit.Text().mid(edit.SelStart(), edit.SelLength()), selected);
    QCOMPARE(edit.View()->SelectedText(), selected);
  }

  void SettingSelLengthScrollsTheMatchIntoView() {
    TRichEdit& edit = Edit();
    edit.View()->SetDocument(Fixtures::BigTable(50000));
    edit.SetHideSelection(false);
    const QString query = QStringLiteral("word43210");
    const int p = static_cast<int>(edit.Text().indexOf(u'\n' + query)) + 1;
    QVERIFY(p > 0);
    edit.SetSelStart(p);
    edit.SetSelLength(static_cast<int>(query.size()));
    QCOMPARE(edit.Text().mid(edit.SelStart(), edit.SelLength()), query);
    TRichView& view = *edit.View();
    const std::optional<QRectF> from = view.PositionRect(view.SelectionStart());
    const std::optional<QRectF> to = view.PositionRect(view.SelectionEnd());
    QVERIFY(from && to);
    QVERIFY(QRectF(view.viewport()->rect()).contains(from->united(*to)));
  }

  void LoadFromFileGivesTextWithCrLfBreaks() {
    TRichEdit& edit = Edit();
    edit.LoadFromFile(WriteFile("plain.txt", "first\nsecond\r\nthird"));
    QCOMPARE(edit.Text(), QStringLiteral("first\r\nsecond\r\nthird"));
    QCOMPARE(edit.SelStart(), 0);
    edit.Clear();
    QCOMPARE(edit.Text(), QString());
  }

  void AMissingFileRaisesEFOpenErrorAndKeepsTheText() {
    TRichEdit& edit = Edit();
    edit.LoadFromFile(WriteFile("kept.txt", "kept"));
    const QString missing = FDir.filePath("CHAPTERS/none.rtf");
    try {
      edit.LoadFromFile(missing);
      QFAIL("no exception");
    } catch (const EFOpenError& error) {
      QVERIFY2(error.Message.contains(missing), qPrintable(error.Message));
    }
    QCOMPARE(edit.Text(), QStringLiteral("kept"));
  }

  void TheTextLimitIsLiftedByTheFirstLoad() {
    TRichEdit& edit = Edit();
    const QByteArray big(40000, 'x');
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
    edit.LoadFromFile(WriteFile("big.txt", big));
    QCOMPARE(edit.Text().size(), TRichEdit::kDefaultTextLimit);
    QCOMPARE(edit.TextLimit(), TRichEdit::kLoadedTextLimit);
    edit.Clear();
    QCOMPARE(edit.TextLimit(), TRichEdit::kLoadedTextLimit);
    edit.LoadFromFile(WriteFile("big.txt", big));
    QCOMPARE(edit.Text().size(), big.size());
  }

  void AFailedLoadDoesNotLiftTheLimit() {
    TRichEdit& edit = Edit();
    QVERIFY_THROWS_EXCEPTION(EFOpenError, edit.LoadFromFile(FDir.filePath("missing.rtf")));
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
    // The wait cursor of the load is gone again, even though it failed.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void TheControlStartsAsTheWindowWantsIt() {
    TRichEdit& edit = Edit();
    QVERIFY(edit.HideSelection());
    QVERIFY(edit.Text().isEmpty());
    QCOMPARE(edit.View()->font().pixelSize(), 13);
    QCOMPARE(edit.View()->palette().color(QPalette::Base), clMoneyGreen);
    QCOMPARE(edit.View()->frameShadow(), QFrame::Sunken);
  }
};

TOM3_TEST_MAIN(RichEditTest)
#include "RichEditTest.moc"
