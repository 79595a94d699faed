#include "TTreeView.h"

#include "TForm.h"

#include <QTreeWidget>

TTreeView::TTreeView(TForm* owner) : TControl(new QTreeWidget(owner->Surface())) {}
