#pragma once

#include "controls/TControl.h"

#include <QString>

#include <optional>

class TForm;
class TTreeNode;
class TTreeWidget;

// The contents tree: one column of lines with children, expand buttons and
// connecting lines, one selected line at a time.
class TTreeView : public TControl {
public:
  explicit TTreeView(TForm* owner);

  // Adds a line after the last child of parent, or after the last root line when
  // parent is null. The tree owns the line.
  TTreeNode* AddLine(TTreeNode* parent, const QString& text);
  // The root line at index, or null.
  TTreeNode* RootLine(int index) const;

  void FullExpand();
  // Scrolls as little as needed for line to be in view.
  void MakeVisible(TTreeNode* line);

  // The text of the first entry of the selection, or nothing when no line is selected.
  std::optional<QString> SelectedText() const;

  // Gives the tree the keyboard focus on its selected line, where one is selected.
  void FocusSelectedLine();

  // Runs once per left-button click pressed on a line and released inside the tree,
  // after the press has changed the selection, and for Enter or keypad Enter; not for
  // keyboard moves, nor for a click on the empty space below the lines.
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

private:
  void Click();

  TTreeWidget* FTree;
  TNotifyEvent FOnClick;
};
