#include "controls/TApplication.h"
#include "form/ApplicationTitle.h"
#include "form/Unit1.h"

int main(int argc, char** argv) {
  // Qt wants argc and argv for its own platform options; the program takes none.
  TApplication application(argc, argv);
  try {
    Application->Initialize();
    Application->SetTitle(ApplicationTitle());
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception());
  }
  return 0;
}
