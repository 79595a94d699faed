#pragma once

#include "accessibility/TViewAccessibility.h"
#include "export/TClipboardExport.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QFont>

#include <memory>

namespace Fixtures {

enum class TLoad : bool {
  BeforeShow,     // the document is there when the view first appears
  IntoShownView,  // the view is on screen first, as when the window loads a chapter
};

// A view in the tests' font (DejaVu Sans, 13 px) on the offscreen screen, showing doc;
// its copies go to the clipboard and assistive technology hears it, as in the window.
inline std::unique_ptr<TRichView> ShowView(TRichDocument doc, QSize size = QSize(400, 300),
                                           TLoad load = TLoad::BeforeShow) {
  auto view = std::make_unique<TRichView>();
  TClipboardExport::Install(*view);
  InstallViewAccessibility(*view);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  view->setFont(font);
  view->resize(size);
  if (load == TLoad::BeforeShow) view->SetDocument(std::move(doc));
  view->show();
  QApplication::processEvents();
  if (load == TLoad::IntoShownView) {
    view->SetDocument(std::move(doc));
    QApplication::processEvents();
  }
  return view;
}

}  // namespace Fixtures
