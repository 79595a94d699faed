// A list label aligned by its level: right-aligned labels end at the first line's
// start, centred ones are centred on it, and the tab after either is measured from
// the label's end, as the office suite lays them out.

#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "support/TestMain.h"

#include <QTest>

class ListLabelRenderTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    FView = Render::Show(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/render_list_jc.rtf")), QSize(640, 480));
    FView->clearFocus();
    QApplication::processEvents();
    FShot = Render::Grab(*FView);
    FShot.save(QStringLiteral("render_list_jc.png"));
  }

  void cleanupTestCase() { FView.reset(); }

  void Aligned_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("centred");
    for (const char* word : {"Seven", "Eight", "Nine"}) {
      QTest::addRow("right %s", word) << QStringLiteral("Labels aligned right") << QString::fromLatin1(word) << false;
      QTest::addRow("centre %s", word) << QStringLiteral("Labels centred") << QString::fromLatin1(word) << true;
    }
  }

  void Aligned() {
    QFETCH(QString, heading);
    QFETCH(QString, word);
    QFETCH(bool, centred);
    const QString& text = FView->Text();
    const qsizetype at = text.indexOf(word, text.indexOf(heading));
    QVERIFY(at > 0);
    // The text goes on at the hanging indent, half an inch, however wide its label.
    const QRectF line = *FView->PositionRect(static_cast<std::uint32_t>(at));
    QVERIFY2(std::abs(line.left() - (2 + 48)) <= 1, qPrintable(QString::number(line.left())));
    // The label's ink: right-aligned it ends at the first-line indent (2 + 24), centred
    // it is centred there.
    const QRect band(0, static_cast<int>(line.top()), static_cast<int>(line.left()) - 1,
                     static_cast<int>(line.height()));
    const auto [left, right] = Render::InkColumns(FShot, band);
    QVERIFY(left >= 0);
    const QString where = QStringLiteral("%1-%2").arg(left).arg(right);
    if (centred) QVERIFY2(std::abs((left + right) / 2.0 - (2 + 24)) <= 2, qPrintable(where));
    else QVERIFY2(right >= 2 + 24 - 4 && right <= 2 + 24, qPrintable(where));
  }

private:
  std::unique_ptr<TRichView> FView;
  QImage FShot;
};

TOM3_TEST_MAIN(ListLabelRenderTest)
#include "ListLabelRenderTest.moc"
