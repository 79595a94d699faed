// Header rows (\trhdr): the row format says which rows repeat above their table.
#include "support/RtfSnippets.h"

#include <QTest>

// Parses small documents and turns the rows found into a string with one letter per row, so that a
// whole table's flags are compared at once. The data slot fills the columns, and Qt Test runs the
// slot of the same name once for each of its entries. An empty expected string means that the
// document must yield no rows.
class RtfHeaderRowsTest : public QObject {
  Q_OBJECT

private slots:
  void RowsSayWhetherTheyAreHeaders_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("headers");  // per row: H for a header row, - for another
    // An ordinary row without \trhdr. Placed after a header row, it shows that the next \trowd
    // clears the flag.
    const QByteArray body = "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row";
    QTest::newRow("a header row, then a row of the table")
        << Rtf("\\trowd\\trhdr\\trgaph108\\cellx1000\\cellx2000\\intbl lemma\\cell ipm\\cell\\row" + body) << "H-";
    QTest::newRow("two header rows") << Rtf("\\trowd\\trhdr\\cellx1000\\intbl a\\cell\\row"
                                            "\\trowd\\trhdr\\cellx1000\\intbl b\\cell\\row" +
                                            body + body)
                                     << "HH--";
    QTest::newRow("each row is defined anew")
        << Rtf(body + "\\trowd\\trhdr\\cellx1000\\intbl h\\cell\\row" + body) << "-H-";
    QTest::newRow("a zero turns it off") << Rtf("\\trowd\\trhdr0\\cellx1000\\intbl a\\cell\\row") << "-";
    QTest::newRow("a definition given after the cells")
        << Rtf("\\intbl lemma\\cell ipm\\cell{\\trowd\\trhdr\\cellx1000\\cellx2000\\row}" + body) << "H-";
    QTest::newRow("a nested table's own does not leak")
        << Rtf("\\trowd\\cellx5000\\intbl x\\nestcell{\\*\\nesttableprops\\trowd\\trhdr\\cellx900\\nestrow}\\cell\\row")
        << "-";
    QTest::newRow("outside a table it marks nothing") << Rtf("\\trhdr text\\par more") << "";
  }
  void RowsSayWhetherTheyAreHeaders() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, headers);
    const TRichDocument doc = ParseRichText(rtf);
    QString found;
    // The flag belongs to the row's format, which the row names by index. With no rows, found
    // stays null, and QString compares null and empty as equal.
    for (const TRow& row : doc.Rows()) found += doc.RowFormats().at(row.RowFormat).Header ? u'H' : u'-';
    QCOMPARE(found, headers);
  }
};

QTEST_MAIN(RtfHeaderRowsTest)
#include "RtfHeaderRowsTest.moc"
