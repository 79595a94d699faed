// The picture being read, alone: the size it is shown at, from its goal size
// and scale or from its own size in the units of its kind, and its bytes.

#include "rtf/TRtfPicture.h"

#include <QTest>

#include <utility>
#include <vector>

namespace {

using TWords = std::vector<std::pair<TRtfWordId, std::int32_t>>;

TRtfPicture Read(const TWords& words) {
  TRtfPicture picture;
  picture.Begin();
  for (const auto& [id, param] : words) picture.Word(id, param);
  return picture;
}

}  // namespace

class RtfPictureTest : public QObject {
  Q_OBJECT

private slots:
  void SizeShown_data();
  void SizeShown();
  void BytesFromHexAndBinary();
};

void RtfPictureTest::SizeShown_data() {
  QTest::addColumn<TWords>("words");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  using W = TRtfWordId;
  QTest::newRow("goal scaled")
      << TWords{{W::PngBlip, 0}, {W::PicWGoal, 1440}, {W::PicHGoal, 720}, {W::PicScaleX, 50}, {W::PicScaleY, 200}}
      << 720 << 1440;
  // A bitmap without a goal keeps its own pixels, read when it is shown.
  QTest::newRow("bitmap without a goal") << TWords{{W::JpegBlip, 0}, {W::PicW, 100}, {W::PicH, 50}} << 0 << 0;
  // A metafile's own size is in hundredths of a millimetre.
  QTest::newRow("metafile") << TWords{{W::WMetafile, 8}, {W::PicW, 2540}, {W::PicH, 1270}} << 1440 << 720;
  QTest::newRow("metafile scaled") << TWords{{W::EmfBlip, 0}, {W::PicW, 2540}, {W::PicScaleX, 150}} << 2160 << 0;
  // Another kind's is in pixels, 15 twips each.
  QTest::newRow("other kind") << TWords{{W::MacPict, 0}, {W::PicW, 100}, {W::PicH, 10}} << 1500 << 150;
  QTest::newRow("capped") << TWords{{W::PngBlip, 0}, {W::PicWGoal, 0x7FFFFFFF}, {W::PicScaleX, 10000}} << 126720 << 0;
}

void RtfPictureTest::SizeShown() {
  QFETCH(TWords, words);
  QFETCH(int, width);
  QFETCH(int, height);
  const TPicture picture = Read(words).Result();
  QCOMPARE(picture.Width, width);
  QCOMPARE(picture.Height, height);
}

void RtfPictureTest::BytesFromHexAndBinary() {
  TRtfPicture picture;
  picture.Begin();
  const QByteArray hex("89 5\r\n0A");
  picture.Hex(reinterpret_cast<const unsigned char*>(hex.data()),
              reinterpret_cast<const unsigned char*>(hex.data()) + hex.size());
  // A half byte waits for its other half, across the text runs of the group.
  QCOMPARE(picture.Bytes(), QByteArrayView("\x89\x50"));
  const QByteArray more("bc");
  picture.Hex(reinterpret_cast<const unsigned char*>(more.data()),
              reinterpret_cast<const unsigned char*>(more.data()) + more.size());
  const QByteArray binary("\x00\x01", 2);
  picture.Binary(reinterpret_cast<const unsigned char*>(binary.data()), binary.size());
  QCOMPARE(picture.Bytes(), QByteArrayView("\x89\x50\xab\x00\x01", 5));
  picture.Begin();
  QVERIFY(picture.Bytes().isEmpty());
}

QTEST_APPLESS_MAIN(RtfPictureTest)
#include "RtfPictureTest.moc"
