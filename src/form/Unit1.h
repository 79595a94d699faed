#pragma once

#include "controls/TButton.h"
#include "controls/TEdit.h"
#include "controls/TForm.h"
#include "controls/TLabel.h"
#include "controls/TRichEdit.h"
#include "controls/TShortcut.h"
#include "controls/TTreeView.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The one window of the program. Its controls are created from the design data
// in this order, which is also their tab order and their stacking, bottom first.
class TForm1 : public TForm {
public:
  TForm1();
  ~TForm1() override;

  TLabel* Label2;
  TButton* Button1;
  TTreeView* TreeView1;
  TRichEdit* RichEdit1;
  TButton* Button2;
  TButton* Button4;
  TEdit* Edit2;
  // F3 repeats the last search from the line after the selection; Ctrl+F goes to the search box.
  TShortcut* FindNextKey;
  TShortcut* FindKey;

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void TreeView1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void FindNextKeyExecute(TObject* Sender);
  void FindKeyExecute(TObject* Sender);

  void ApplyWideScreenLayout();
  void ShowContents();

private:
  void LoadDesign();
  // The keys and the names for screen readers, beside what the design shows.
  void LoadKeyboardDesign();
  template <class TControlClass>
  TControlClass* Own(TControlClass* control);

  std::vector<std::unique_ptr<TObject>> FControls;
  std::optional<QString> FLastQuery;  // the query of the last search, for F3
};

extern TForm1* Form1;
