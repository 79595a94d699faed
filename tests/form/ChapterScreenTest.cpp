/*
 * Drives the real main window with mouse clicks and key presses and checks which of its two
 * screens results. Button1 brings up the contents, a click on a line may open a chapter, and
 * Button2 leads back; two helpers check every control that differs between the screens. The tests
 * and the click helpers share the global Form1, so the window must exist before the first click.
 * Where a test makes a box watcher, it does so before clicking, because a modal box would
 * otherwise hold the click until someone answered it.
 */
#include "ContentsClicks.h"
#include "support/TBoxWatcher.h"
#include "support/TFormFixture.h"
#include "support/TVolumeFixture.h"
#include "support/TestMain.h"

#include "form/ApplicationTitle.h"
#include "richtext/TRichView.h"

#include <QScrollBar>

// Opening chapters from the contents and returning, with small volumes in a
// temporary working directory.
class TChapterScreenTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void EachLineOpensItsChapter_data();
  void EachLineOpensItsChapter();
  void ReturnRestoresTheContents();
  void LinesWithoutChapterOpenNothing_data();
  void LinesWithoutChapterOpenNothing();
  void ClickWithoutSelectionIsNoError();
  void EmptySpaceOpensNothing();
  void ExpandButtonAlsoOpensTheSelection();
  void EditedLineOpensNothing();
  void ReturnEmptiesTheSearchBox();
  void VolumeCopiedInOtherCaseIsFound();
  void MissingFiles_data();
  void MissingFiles();

private:
  std::unique_ptr<TVolumeFixture> FVolume;
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

// Chapters count from 0, so those from 10 to 15 have no search controls: 9 and 16 are searchable,
// 11 is not.
bool Searchable(int chapter) { return chapter < 10 || chapter >= 16; }

// A failed check leaves only this helper. The calling test goes on, though the failure is
// recorded.
void VerifyChapterScreen(int chapter) {
  QCOMPARE(Form1->Caption(), QString());
  QVERIFY(Form1->RichEdit1->Visible());
  QVERIFY(Form1->Button2->Visible());
  QCOMPARE(Form1->Button4->Visible(), Searchable(chapter));
  QCOMPARE(Form1->Edit2->Visible(), Searchable(chapter));
  QVERIFY(Form1->Edit2->Text().isEmpty());
  QVERIFY(Form1->TreeView1->Visible());
}

// backButton is false after Button1 or Button2, and true after a click on a line that has no
// chapter: such a click shows Button2 without leaving the contents.
void VerifyContentsScreen(bool backButton) {
  QCOMPARE(Form1->Caption(), QStringLiteral("ОГЛАВЛЕНИЕ"));
  QVERIFY(Form1->TreeView1->Visible());
  QVERIFY(!Form1->RichEdit1->Visible());
  QCOMPARE(Form1->Button2->Visible(), backButton);
  QVERIFY(!Form1->Button4->Visible());
  QVERIFY(!Form1->Edit2->Visible());
}

}  // namespace

void TChapterScreenTest::init() {
  // The volume comes first because it changes the current folder, so the window is already built
  // inside the temporary one.
  FVolume = std::make_unique<TVolumeFixture>();
  QVERIFY(FVolume->Valid());
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
}

void TChapterScreenTest::cleanup() {
  // The reverse of init: the window goes while its folder is still current, and only then is the
  // old folder restored.
  FForm.reset();
  FVolume.reset();
}

void TChapterScreenTest::EachLineOpensItsChapter_data() {
  QTest::addColumn<int>("chapter");
  for (int i = 0; i < kChapterCount; ++i) QTest::newRow(qPrintable(ChapterCatalogue()[size_t(i)].FileName)) << i;
}

void TChapterScreenTest::EachLineOpensItsChapter() {
  QFETCH(int, chapter);
  FVolume->WriteVolume();
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickLine(chapter);
  QVERIFY(boxes.Seen().isEmpty());
  VerifyChapterScreen(chapter);
  // The number in the marker is one higher than the index: chapter 0 has "chapter-1-text". The
  // "-text" ending keeps chapter 1 from matching the start of chapter 10.
  QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(chapter) + QStringLiteral("\r\n")));
  // The view covers the tree; the buttons stay above it.
  QCOMPARE(Form1->Surface()->childAt(QPoint(400, 300))->parentWidget(), Form1->RichEdit1->Widget());
  ClickButton(Form1->Button2);
  VerifyContentsScreen(false);
  // Twice: nothing of the first visit stands in the way.
  ClickLine(chapter);
  VerifyChapterScreen(chapter);
  QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(chapter)));
  QVERIFY(boxes.Seen().isEmpty());
}

void TChapterScreenTest::ReturnRestoresTheContents() {
  FVolume->WriteVolume();
  ClickButton(Form1->Button1);
  // A short tree, so that the chapter line is reached by scrolling.
  TreeWidget()->resize(TreeWidget()->width(), 120);
  ClickLine(22);
  // Taken after the click, so it is the position the window has to bring back and not the one
  // ClickLine started from.
  const int scroll = TreeWidget()->verticalScrollBar()->value();
  QVERIFY(scroll > 0);
  VerifyChapterScreen(22);
  // Returns with the whole text selected, so that a standing selection is shown not to hinder
  // emptying the view.
  Form1->RichEdit1->View()->SelectAll();
  ClickButton(Form1->Button2);
  VerifyContentsScreen(false);
  QVERIFY(Form1->RichEdit1->Text().isEmpty());
  QCOMPARE(Form1->TreeView1->SelectedText(), std::optional<QString>(ChapterCatalogue()[22].Title));
  QCOMPARE(TreeWidget()->verticalScrollBar()->value(), scroll);
  QVERIFY(ContentsItem(-1)->isExpanded());
}

void TChapterScreenTest::LinesWithoutChapterOpenNothing_data() {
  QTest::addColumn<int>("line");
  QTest::newRow("root line") << -1;
  // The index just past the last chapter, which ContentsItem maps to the second top-level line.
  QTest::newRow("empty root line") << int(kChapterCount);
}

void TChapterScreenTest::LinesWithoutChapterOpenNothing() {
  QFETCH(int, line);
  FVolume->WriteVolume();
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickLine(line);
  VerifyContentsScreen(true);
  QVERIFY(Form1->RichEdit1->Text().isEmpty());
  ClickButton(Form1->Button2);
  VerifyContentsScreen(false);
  QVERIFY(boxes.Seen().isEmpty());
}

void TChapterScreenTest::ClickWithoutSelectionIsNoError() {
  FVolume->WriteVolume();
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickEmptySpace();
  QVERIFY(boxes.Seen().isEmpty());
  // A click on no line is no click in the contents: not even the back button shows.
  VerifyContentsScreen(false);
  QVERIFY(!Form1->TreeView1->SelectedText().has_value());
}

void TChapterScreenTest::EmptySpaceOpensNothing() {
  FVolume->WriteVolume();
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickLine(20);
  ClickButton(Form1->Button2);
  ClickEmptySpace();
  ClickEmptySpace();
  VerifyContentsScreen(false);
  QVERIFY(Form1->RichEdit1->Text().isEmpty());
  QCOMPARE(Form1->TreeView1->SelectedText(), std::optional<QString>(ChapterCatalogue()[20].Title));
  // The line itself opens its chapter anew from the file.
  FVolume->Write(QStringLiteral("CHAPTERS/tableXXI.rtf"), "{\\rtf1 rewritten\\par}");
  ClickLine(20);
  VerifyChapterScreen(20);
  // The closing \par adds no line break to the text, so the comparison can be exact.
  QCOMPARE(Form1->RichEdit1->Text(), QStringLiteral("rewritten"));
  QVERIFY(boxes.Seen().isEmpty());
}

void TChapterScreenTest::ExpandButtonAlsoOpensTheSelection() {
  FVolume->WriteVolume();
  ClickButton(Form1->Button1);
  ClickLine(2);
  ClickButton(Form1->Button2);
  const QRect root = TreeWidget()->visualItemRect(ContentsItem(-1));
  // The branch arrow lies in the indentation to the left of the item's rectangle, so half an
  // indentation left of its edge hits the arrow and not the line. The click folds the root, yet
  // chapter 2, still selected, opens.
  QTest::mouseClick(TreeWidget()->viewport(), Qt::LeftButton, {},
                    QPoint(root.left() - TreeWidget()->indentation() / 2, root.center().y()));
  QVERIFY(!ContentsItem(-1)->isExpanded());
  VerifyChapterScreen(2);
  QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(2)));
}

void TChapterScreenTest::EditedLineOpensNothing() {
  FVolume->WriteVolume();
  ClickButton(Form1->Button1);
  ClickLine(0);
  ClickButton(Form1->Button2);
  // One added space is enough to lose the chapter although the line keeps its place, so a line is
  // matched by its exact title and not by its position.
  ContentsItem(0)->setText(0, ChapterCatalogue()[0].Title + QLatin1Char(' '));
  ClickLine(0);
  VerifyContentsScreen(true);
}

void TChapterScreenTest::ReturnEmptiesTheSearchBox() {
  FVolume->WriteVolume();
  ClickButton(Form1->Button1);
  ClickLine(0);
  // Real key presses need the box to be visible, which holds because chapter 0 is searchable.
  QTest::keyClicks(Form1->Edit2->Widget(), QStringLiteral("word"));
  QCOMPARE(Form1->Edit2->Text(), QStringLiteral("word"));
  ClickButton(Form1->Button2);
  QVERIFY(Form1->Edit2->Text().isEmpty());
  ClickLine(1);
  VerifyChapterScreen(1);
}

void TChapterScreenTest::VolumeCopiedInOtherCaseIsFound() {
  FVolume->Write(QStringLiteral("chapters/DA.RTF"), "{\\rtf1 primer}");
  // Only the priming file and this chapter are written, both under names whose case differs from
  // the catalogue. Both have to be found, since the priming file is loaded before the chapter.
  FVolume->Write(QStringLiteral("chapters/TABLEXXI.RTF"), "{\\rtf1 upper\\par}");
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickLine(20);
  QVERIFY(boxes.Seen().isEmpty());
  VerifyChapterScreen(20);
  QCOMPARE(Form1->RichEdit1->Text(), QStringLiteral("upper"));
}

void TChapterScreenTest::MissingFiles_data() {
  QTest::addColumn<QString>("missing");
  QTest::addColumn<int>("chapter");
  QTest::addColumn<QString>("named");  // the file the box names
  // With the whole folder gone the box still names da.rtf, because that file is asked for first
  // and its failure stops the opening.
  QTest::newRow("no CHAPTERS folder") << "CHAPTERS" << 20 << "CHAPTERS/da.rtf";
  QTest::newRow("no priming file") << "CHAPTERS/da.rtf" << 20 << "CHAPTERS/da.rtf";
  QTest::newRow("no chapter file") << "CHAPTERS/tableXXI.rtf" << 20 << "CHAPTERS/tableXXI.rtf";
  QTest::newRow("no file of a chapter without search") << "CHAPTERS/tableXII.rtf" << 11 << "CHAPTERS/tableXII.rtf";
}

void TChapterScreenTest::MissingFiles() {
  QFETCH(QString, missing);
  QFETCH(int, chapter);
  QFETCH(QString, named);
  FVolume->WriteVolume();
  if (missing == QLatin1String("CHAPTERS")) {
    QVERIFY(QDir(FVolume->Path(missing)).removeRecursively());
  } else {
    FVolume->Remove(missing);
  }
  const bool priming = named.endsWith(QLatin1String("da.rtf"));
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  ClickLine(chapter);
  // Exactly one box: a failed priming load must not be followed by a second error for the chapter.
  QCOMPARE(boxes.Seen().size(), 1);
  const TSeenBox& box = boxes.Seen().first();
  QCOMPARE(box.Title, ApplicationTitle());
  QCOMPARE(box.Icon, QMessageBox::Critical);
  QCOMPARE(box.Buttons.size(), 1);
  QVERIFY2(box.Text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(FVolume->Path(named))),
           qPrintable(box.Text));
  // Some reason has to follow the path, but its wording comes from the system and is left open.
  QVERIFY(box.Text.size() > QStringLiteral("Cannot open file \"%1\". ").arg(FVolume->Path(named)).size());
  if (priming) {
    // Stopped at the priming load: nothing opened, no back button, caption kept.
    VerifyContentsScreen(false);
  } else {
    // Stopped at the chapter's own load: its screen with an empty view.
    VerifyChapterScreen(chapter);
    QVERIFY(Form1->RichEdit1->Text().isEmpty());
  }
  // The window takes input again: the back button, and other chapters still open.
  if (!priming) ClickButton(Form1->Button2);
  VerifyContentsScreen(false);
  ClickLine(0);
  if (priming) {
    // da.rtf is still missing, and each opening loads it first, so chapter 0 fails in the same way
    // and brings the second box.
    QCOMPARE(boxes.Seen().size(), 2);
    VerifyContentsScreen(false);
  } else {
    // Only the one chapter file was removed, so chapter 0 opens and the count stays at the first
    // box.
    QCOMPARE(boxes.Seen().size(), 1);
    VerifyChapterScreen(0);
    QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(0)));
  }
}

TOM3_TEST_MAIN(TChapterScreenTest)
#include "ChapterScreenTest.moc"
