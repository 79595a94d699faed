/*
 * Builds the program's window and moves it between three views: the start screen, the tree of
 * contents and the text of one chapter. The constructor creates the controls through LoadDesign,
 * which also ties their clicks and shortcuts to the handlers below, and then places them.
 * Button1Click opens the tree, TreeView1Click matches the selected title against the catalogue and
 * loads its file, and Button2Click leads back to the tree. The views are switched by showing and
 * hiding controls that stay alive throughout. Button4Click searches the open chapter and keeps the
 * query in FLastQuery, from which F3 goes on.
 */
#include "form/Unit1.h"

#include "content/ChapterCatalogue.h"
#include "content/ContentsTree.h"
#include "controls/Colors.h"
#include "controls/HostPath.h"
#include "controls/ShowMessage.h"
#include "controls/TScreen.h"
#include "form/LineSearch.h"
#include "form/WideScreenLayout.h"

TForm1* Form1 = nullptr;

// Takes ownership in FControls and hands back the same pointer with its concrete type. The public
// members are therefore plain views of objects that live as long as the form and must not be
// deleted by hand.
template <class TControlClass>
TControlClass* TForm1::Own(TControlClass* control) {
  FControls.emplace_back(control);
  return control;
}

TForm1::TForm1() {
  // This has to come first, since ApplyWideScreenLayout reads the position and width of five of
  // the controls created here.
  LoadDesign();

  Form1->SetWidth(Screen->Width());
  Form1->SetHeight(Screen->Height());
  ApplyWideScreenLayout();
  SetWindowState(TWindowState::Maximized);

  FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::LoadDesign() {
  SetCaption(QStringLiteral("Том 3"));
  SetColor(clMoneyGreen);
  SetFont(DesignFont());
  SetClientSize(1008, 618);
  Widget()->move(5, 185);

  Label2 = Own(new TLabel(this));
  Label2->SetBounds(200, 300, 626, 16);
  Label2->SetCaption(QStringLiteral("ПЕРЕЙДИТЕ ПО КНОПКЕ К ОГЛАВЛЕНИЮ И ЩЕЛКНИТЕ НА СТРОКЕ, ЧТОБЫ ОТКРЫТЬ СОДЕРЖИМОЕ"));
  Label2->SetFont(DesignFont(true));
  Label2->SetFontColor(clWindowText);

  Button1 = Own(new TButton(this));
  Button1->SetBounds(430, 337, 170, 30);
  Button1->SetCaption(QStringLiteral("ПЕРЕЙТИ К ОГЛАВЛЕНИЮ"));
  Button1->SetFont(DesignFont(false, true));
  Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });

  TreeView1 = Own(new TTreeView(this));
  // The tree and RichEdit1 both fill the client area, so which of them is visible decides what the
  // window shows.
  TreeView1->SetAlignClient(true);
  TreeView1->SetVisible(false);
  // Two levels are added, roots and their children; a child's own children would not appear.
  for (const TContentsLine& root : ContentsTree()) {
    TTreeNode* rootLine = TreeView1->AddLine(nullptr, root.Text);
    for (const TContentsLine& child : root.Children) TreeView1->AddLine(rootLine, child.Text);
  }
  TreeView1->SetOnClick([this](TObject* sender) { TreeView1Click(sender); });

  RichEdit1 = Own(new TRichEdit(this));
  RichEdit1->SetAlignClient(true);
  RichEdit1->SetVisible(false);

  // Created after the two client-filling controls, this button and the search controls lie above
  // them and stay reachable over the text.
  Button2 = Own(new TButton(this));
  Button2->SetBounds(825, 8, 170, 20);
  Button2->SetCaption(QStringLiteral("Вернуться в оглавление"));
  Button2->SetFont(DesignFont(true, true));
  Button2->SetFontColor(clFuchsia);
  Button2->SetVisible(false);
  Button2->SetOnClick([this](TObject* sender) { Button2Click(sender); });

  Button4 = Own(new TButton(this));
  Button4->SetBounds(863, 62, 100, 18);
  Button4->SetCaption(QStringLiteral("ИСКАТЬ"));
  Button4->SetVisible(false);
  Button4->SetOnClick([this](TObject* sender) { Button4Click(sender); });

  Edit2 = Own(new TEdit(this));
  Edit2->SetBounds(825, 32, 170, 24);
  Edit2->SetVisible(false);

  LoadKeyboardDesign();
}

void TForm1::LoadKeyboardDesign() {
  FindNextKey = Own(new TShortcut(this, QKeySequence(Qt::Key_F3)));
  FindNextKey->SetOnExecute([this](TObject* sender) { FindNextKeyExecute(sender); });
  FindKey = Own(new TShortcut(this, QKeySequence::Find));
  FindKey->SetOnExecute([this](TObject* sender) { FindKeyExecute(sender); });
  // The buttons are named by their texts, the chapter view by its title line.
  TreeView1->SetAccessibleName(QStringLiteral("Оглавление"));
  Edit2->SetAccessibleName(QStringLiteral("Поиск по началу строки"));
}

void TForm1::FormCreate(TObject* /*Sender*/) {}

// Can be called again at any time: a narrow screen gives back the current left edge, and a wide
// one works from the fixed numbers below. With a client width of 1200, Button2 wants 1150 but is
// 170 wide, so it lands at 1030.
void TForm1::ApplyWideScreenLayout() {
  const int screenWidth = Screen->Width();
  const int clientWidth = ClientWidth();
  struct TWideLeft {
    TControl* Control;
    int Left;
  };
  const TWideLeft wide[] = {
      {Button1, 570}, {Label2, 340}, {Button2, 1150}, {Edit2, 1150}, {Button4, 1190},
  };
  for (const TWideLeft& item : wide) {
    item.Control->SetLeft(
        WideScreenLeft(screenWidth, item.Control->Left(), item.Left, item.Control->Width(), clientWidth));
  }
}

void TForm1::ShowContents() {
  // The constructor places the controls before it maximizes the window, so the positions are
  // worked out again here with the present client width.
  ApplyWideScreenLayout();
  TreeView1->Show();
  SetCaption(QStringLiteral("ОГЛАВЛЕНИЕ"));
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  ShowContents();
  // The button stays beneath the tree, and disabled it can no longer be pressed from the keyboard
  // there.
  Button1->SetEnabled(false);
  TreeView1->FullExpand();
  TreeView1->MakeVisible(TreeView1->RootLine(0));
  RichEdit1->Clear();
}

void TForm1::TreeView1Click(TObject* /*Sender*/) {
  ApplyWideScreenLayout();
  // The priming file must load; its content is never shown.
  RichEdit1->Clear();
  RichEdit1->LoadFromFile(HostPath(PrimingFile()));
  RichEdit1->Clear();
  Button2->Show();
  // A click with no line selected (on empty space, before any selection) opens nothing.
  const std::optional<QString> selected = TreeView1->SelectedText();
  if (!selected) return;
  // Titles are the key between tree and catalogue, so both must spell them alike. A line without
  // an entry leaves the tree in view. The loop does not stop at a match, so of two entries with
  // one title the later sets the search controls.
  for (const TChapterEntry& entry : ChapterCatalogue()) {
    if (entry.Title != *selected) continue;
    SetCaption(QString());
    // Button4's visibility also serves as the mark of a searchable chapter, which
    // FindNextKeyExecute tests.
    Button4->SetVisible(entry.SearchEnabled);
    Edit2->SetVisible(entry.SearchEnabled);
    RichEdit1->Show();
    // The keys go to the text, the caret at its start, even if the file cannot be read.
    RichEdit1->SetFocus();
    RichEdit1->LoadFromFile(HostPath(entry.FileName));
  }
}

// FLastQuery is left alone, so F3 in the next searchable chapter repeats the query of the previous
// one.
void TForm1::Button2Click(TObject* /*Sender*/) {
  RichEdit1->Clear();
  Edit2->Clear();
  RichEdit1->Hide();
  // Back on the title that was opened, before the buttons go, so that the focus
  // passes over none of them on its way.
  TreeView1->FocusSelectedLine();
  Button2->Hide();
  Button4->Hide();
  Edit2->Hide();
  SetCaption(QStringLiteral("ОГЛАВЛЕНИЕ"));
}

void TForm1::Button4Click(TObject* /*Sender*/) {
  // Keeps the found words highlighted while the focus is outside the text.
  RichEdit1->SetHideSelection(false);
  const QString query = Edit2->Text();
  // Stored before the outcome is known, so F3 repeats a query that found nothing too.
  FLastQuery = query;
  // The box holds the search key, hidden, while the search runs.
  Edit2->SetText(QChar(u'\n') + query);
  Edit2->Hide();
  const QString text = RichEdit1->Text();
  const qsizetype lineStart = FindLineStart(text, query);
  if (lineStart >= 0) {
    // The hit is selected from its first character over the length of the query: position 120 and
    // a query of 5 characters select 120 to 124. FindNextKeyExecute starts from this selection.
    RichEdit1->SetSelStart(static_cast<int>(lineStart));
    RichEdit1->SetSelLength(static_cast<int>(query.size()));
  } else {
    ShowMessage(QStringLiteral("Не найдено!"));
  }
  Edit2->Clear();
  Edit2->Show();
}

void TForm1::FindNextKeyExecute(TObject* Sender) {
  // Only a chapter that offers search is searched.
  if (!RichEdit1->Visible() || !Button4->Visible()) return;
  // Before the first search there is nothing to repeat, so F3 acts like Ctrl+F.
  if (!FLastQuery) {
    FindKeyExecute(Sender);
    return;
  }
  const QString text = RichEdit1->Text();
  // The search goes on from the present selection, so a caret moved by the reader moves the
  // starting point as well. Without a further hit the selection stays where it was.
  const qsizetype found = FindNextLineStart(text, *FLastQuery, RichEdit1->SelStart(), RichEdit1->SelLength());
  if (found >= 0) {
    RichEdit1->SetSelStart(static_cast<int>(found));
    RichEdit1->SetSelLength(static_cast<int>(FLastQuery->size()));
  } else {
    ShowMessage(QStringLiteral("Не найдено!"));
  }
}

void TForm1::FindKeyExecute(TObject* /*Sender*/) {
  if (Edit2->Visible()) Edit2->SetFocus();
}
