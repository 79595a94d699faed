// Letters that differ only in colour are laid out as one range and coloured when
// drawn: each letter still shows in its own colour, highlight and underline, and a
// selection across them shows in the selection's colours.

#include "TRenderProbe.h"
#include "document/TDocumentBuilder.h"
#include "support/TestMain.h"

#include <QPaintEngine>
#include <QTest>

namespace {

// Saturated colours far apart, so that a pixel tells which one it is.
const QList<QColor> kPalette = {QColor(220, 0, 0),   QColor(0, 160, 0),   QColor(0, 0, 230),
                                QColor(200, 0, 200), QColor(0, 150, 170), QColor(230, 120, 0)};
constexpr int kLetters = 60;

TColorRef Ref(const QColor& c) { return static_cast<TColorRef>(c.rgb() & 0xFFFFFFu); }

enum class TPart { Text, Highlight, Underline, OwnUnderline };

// One paragraph of capital H in words of five, letter i in colour i of the palette
// (as its text, its highlight, or its underline), wrapping over several lines.
TRichDocument Letters(TPart part) {
  TDocumentBuilder doc;
  for (int i = 0; i < kLetters; ++i) {
    TCharFormat format;
    format.SizeHalfPoints = 28;
    const TColorRef colour = Ref(kPalette[i % kPalette.size()]);
    if (part == TPart::Text || part == TPart::Underline) format.Color = colour;
    if (part == TPart::Highlight) format.Background = colour;
    if (part == TPart::Underline || part == TPart::OwnUnderline) format.Underline = TUnderline::Single;
    if (part == TPart::OwnUnderline) {
      format.Color = Ref(kPalette[(i + 3) % kPalette.size()]);
      format.UnderlineColor = colour;
    }
    doc.AppendChar(i % 6 == 5 ? u' ' : u'H', doc.InternCharFormat(format));
  }
  return doc.Finish();
}

// The pixels of letter i: from its caret position to the next, the line's height.
QRect LetterBox(TRichView& view, int i) {
  const QRectF a = *view.PositionRect(static_cast<std::uint32_t>(i));
  const QRectF b = *view.PositionRect(static_cast<std::uint32_t>(i + 1));
  return QRectF(QPointF(a.left(), a.top()), QPointF(b.top() == a.top() ? b.left() : a.left() + 8, a.bottom())).toRect();
}

// How many pixels of area are near each colour of the palette.
std::vector<int> PaletteCounts(const QImage& shot, const QRect& area) {
  std::vector<int> counts;
  for (const QColor& c : kPalette)
    counts.push_back(Render::Count(shot, area, [&](QRgb p) { return Render::IsNear(p, c, 60); }));
  return counts;
}

// A paint device that counts the text drawn on it: seen, or in a pen of no colour.
class TTextCounter : public QPaintDevice {
public:
  explicit TTextCounter(QSize size) : FSize(size) {}
  int Seen() const { return FEngine.Seen; }
  int Unseen() const { return FEngine.Unseen; }
  QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    case PdmWidthMM: return FSize.width() * 254 / 960;
    case PdmHeightMM: return FSize.height() * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    }
    return 0;
  }

private:
  class TEngine : public QPaintEngine {
  public:
    TEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override {
      if (changed.state() & QPaintEngine::DirtyPen) FPen = changed.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override { ++(FPen.color().alpha() == 0 ? Unseen : Seen); }
    Type type() const override { return QPaintEngine::User; }
    int Seen = 0;
    int Unseen = 0;

  private:
    QPen FPen;
  };
  QSize FSize;
  mutable TEngine FEngine;
};

}  // namespace

class LetterColoursTest : public QObject {
  Q_OBJECT

private slots:
  void EachLetterKeepsItsColour_data() {
    QTest::addColumn<int>("part");
    QTest::newRow("text colour") << int(TPart::Text);
    QTest::newRow("highlight") << int(TPart::Highlight);
    QTest::newRow("underline in the text colour") << int(TPart::Underline);
    QTest::newRow("underline colour of its own") << int(TPart::OwnUnderline);
  }
  void EachLetterKeepsItsColour() {
    QFETCH(int, part);
    const auto kind = static_cast<TPart>(part);
    auto view = Render::Show(Letters(kind), QSize(200, 300));
    const QImage shot = Render::Grab(*view);
    int lines = 0;
    qreal lastTop = -1;
    for (int i = 0; i < kLetters; ++i) {
      if (i % 6 == 5) continue;
      QRect box = LetterBox(*view, i);
      if (box.top() != lastTop) ++lines, lastTop = box.top();
      // An underline lies in the bottom third, below the capital's foot.
      if (kind == TPart::Underline || kind == TPart::OwnUnderline) box.setTop(box.bottom() - box.height() / 3);
      box.adjust(1, 0, -1, 0);
      const std::vector<int> counts = PaletteCounts(shot, box);
      const int own = i % static_cast<int>(kPalette.size());
      const int wanted = kind == TPart::Highlight ? box.width() * box.height() / 2 : box.width() - 2;
      QVERIFY2(counts[static_cast<std::size_t>(own)] >= wanted,
               qPrintable(QStringLiteral("letter %1: %2 pixels of its colour in %3x%4")
                              .arg(i)
                              .arg(counts[static_cast<std::size_t>(own)])
                              .arg(box.width())
                              .arg(box.height())));
      for (std::size_t c = 0; c < counts.size(); ++c) {
        // An underline of its own colour lies under letters of another, which may show above it.
        if (c == static_cast<std::size_t>(own) ||
            (kind == TPart::OwnUnderline && c == static_cast<std::size_t>((own + 3) % 6)))
          continue;
        QVERIFY2(counts[c] <= 2,
                 qPrintable(QStringLiteral("letter %1 shows colour %2 (%3 pixels)").arg(i).arg(c).arg(counts[c])));
      }
    }
    QVERIFY(lines >= 3);
  }

  // Letters whose every colour is drawn apart leave the layout nothing to draw: it is
  // not drawn at all, unseen, under them.
  void LettersPaintedApartAreDrawnOnce_data() {
    QTest::addColumn<int>("part");
    QTest::newRow("text colour") << int(TPart::Text);
    QTest::newRow("highlight") << int(TPart::Highlight);
    QTest::newRow("underline colour of its own") << int(TPart::OwnUnderline);
  }
  void LettersPaintedApartAreDrawnOnce() {
    QFETCH(int, part);
    auto view = Render::Show(Letters(static_cast<TPart>(part)), QSize(200, 300));
    TTextCounter counter(view->viewport()->size());
    view->viewport()->render(&counter);
    QVERIFY(counter.Seen() > 0);
    QCOMPARE(counter.Unseen(), 0);
  }

  void SelectionAcrossColoursShowsInTheSelectionsColours() {
    auto view = Render::Show(Letters(TPart::Text), QSize(200, 300));
    view->setFocus();
    view->Select(8, 20);
    QApplication::processEvents();
    const QImage shot = Render::Grab(*view);
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    for (int i = 0; i < 26; ++i) {
      if (i % 6 == 5) continue;
      const QRect box = LetterBox(*view, i).adjusted(1, 0, -1, 0);
      const std::vector<int> counts = PaletteCounts(shot, box);
      const int own = counts[static_cast<std::size_t>(i % 6)];
      const int highlighted = Render::Count(shot, box, [&](QRgb p) { return Render::IsNear(p, highlight); });
      if (i >= 8 && i < 20) {
        QVERIFY2(own == 0 && highlighted > box.width() * box.height() / 3,
                 qPrintable(QStringLiteral("selected letter %1").arg(i)));
      } else {
        QVERIFY2(own >= box.width() - 2 && highlighted == 0, qPrintable(QStringLiteral("letter %1").arg(i)));
      }
    }
  }
};

TOM3_TEST_MAIN(LetterColoursTest)
#include "LetterColoursTest.moc"
