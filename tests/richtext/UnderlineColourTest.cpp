// An underline of its own colour (\ulc) is drawn in that colour in every style:
// the font draws some styles and the layout others, on letters alone or among
// letters of other formats.

#include "TRenderProbe.h"
#include "document/TDocumentBuilder.h"
#include "support/TestMain.h"

#include <QTest>
#include <QtMath>

#include <algorithm>

namespace {

const QColor kText(0, 160, 0);
const QColor kLine(220, 0, 0);

// A pixel of the text's green or the line's red, blended with the white paper as
// antialiased edges are.
bool IsText(QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; }
bool IsLine(QRgb p) { return qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40; }

TColorRef Ref(const QColor& c) { return static_cast<TColorRef>(c.rgb() & 0xFFFFFFu); }

const QString kBefore = QStringLiteral("HHHH ");
const QString kRun = QStringLiteral("HHHHH HHHHH");  // capitals: nothing of them below the baseline

// One paragraph: the underlined run, green with a red underline, alone or between
// plain letters.
TRichDocument Underlined(TUnderline style, bool amongPlain) {
  TDocumentBuilder doc;
  TCharFormat plain;
  plain.SizeHalfPoints = 28;
  TCharFormat format = plain;
  format.Underline = style;
  format.Color = Ref(kText);
  format.UnderlineColor = Ref(kLine);
  const std::uint32_t plainIndex = doc.InternCharFormat(plain);
  if (amongPlain) doc.AppendText(kBefore, plainIndex);
  doc.AppendText(kRun, doc.InternCharFormat(format));
  if (amongPlain) doc.AppendText(u" HHHH", plainIndex);
  return doc.Finish();
}

}  // namespace

class UnderlineColourTest : public QObject {
  Q_OBJECT

private slots:
  void UnderlineOfItsOwnColour_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("amongPlain");
    const struct {
      const char* Name;
      TUnderline Style;
    } styles[] = {{"single", TUnderline::Single}, {"words", TUnderline::Words},   {"double", TUnderline::Double},
                  {"thick", TUnderline::Thick},   {"dotted", TUnderline::Dotted}, {"dash", TUnderline::Dash},
                  {"wave", TUnderline::Wave}};
    for (const auto& s : styles) {
      QTest::addRow("%s, alone", s.Name) << int(s.Style) << false;
      QTest::addRow("%s, among plain letters", s.Name) << int(s.Style) << true;
    }
  }
  void UnderlineOfItsOwnColour() {
    QFETCH(int, style);
    QFETCH(bool, amongPlain);
    const int first = amongPlain ? static_cast<int>(kBefore.size()) : 0;
    // The letters' foot, from the same paragraph not underlined: the lines lie below it.
    int foot = -1;
    {
      auto plain = Render::Show(Underlined(TUnderline::None, amongPlain));
      const QImage shot = Render::Grab(*plain);
      for (int y = 0; y < shot.height(); ++y)
        if (Render::Count(shot, QRect(0, y, shot.width(), 1), IsText) > 0) foot = y;
    }
    QVERIFY(foot > 0);
    auto view = Render::Show(Underlined(static_cast<TUnderline>(style), amongPlain));
    view->clearFocus();
    QApplication::processEvents();
    const QImage shot = Render::Grab(*view);
    for (int i = 0; i < kRun.size(); ++i) {
      if (kRun[i] == QLatin1Char(' ')) continue;
      const auto at = static_cast<std::uint32_t>(first + i);
      const QRectF a = *view->PositionRect(at);
      const QRectF b = *view->PositionRect(at + 1);
      const QRect box(QPoint(qCeil(a.left()) + 1, foot + 1), QPoint(qFloor(b.left()) - 1, qCeil(a.bottom()) + 2));
      const int line = Render::Count(shot, box, IsLine);
      const int text = Render::Count(shot, box, IsText);
      const int dark = Render::Count(shot, box, [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 80; });
      // Dotted and dashed lines leave gaps; a wave is thin.
      QVERIFY2(line >= box.width() / 4 && text == 0 && dark == 0,
               qPrintable(QStringLiteral("letter %1: %2 pixels of the underline's colour, %3 of the text's, %4 dark "
                                         "in %5x%6")
                              .arg(i)
                              .arg(line)
                              .arg(text)
                              .arg(dark)
                              .arg(box.width())
                              .arg(box.height())));
    }
  }
};

TOM3_TEST_MAIN(UnderlineColourTest)
#include "UnderlineColourTest.moc"
