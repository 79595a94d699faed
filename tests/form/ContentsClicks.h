#pragma once

// The window's behaviour tests click as a person does: on the contents lines,
// below them, and on buttons.

#include "content/ChapterCatalogue.h"
#include "controls/TControl.h"
#include "form/Unit1.h"

#include <QTest>
#include <QTreeWidget>

inline QTreeWidget* TreeWidget() { return static_cast<QTreeWidget*>(Form1->TreeView1->Widget()); }

// The contents line: -1 the root line, 0..24 a chapter, kChapterCount the empty root line.
inline QTreeWidgetItem* ContentsItem(int line) {
  if (line < 0) return TreeWidget()->topLevelItem(0);
  if (line >= kChapterCount) return TreeWidget()->topLevelItem(1);
  return TreeWidget()->topLevelItem(0)->child(line);
}

// A left click with the mouse, as a person makes it, on a contents line.
inline void ClickLine(int line) {
  QTreeWidgetItem* item = ContentsItem(line);
  TreeWidget()->scrollToItem(item);
  const QRect rect = TreeWidget()->visualItemRect(item);
  const QPoint at(rect.left() + 10, rect.center().y());
  QTest::mouseClick(TreeWidget()->viewport(), Qt::LeftButton, {}, at);
}

// A left click on the part of the tree below its last line.
inline void ClickEmptySpace() {
  QWidget* viewport = TreeWidget()->viewport();
  const QPoint at(viewport->width() / 2, viewport->height() - 3);
  if (TreeWidget()->itemAt(at)) QTest::qFail("no empty space below the lines", __FILE__, __LINE__);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
}

inline void ClickButton(TControl* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }
