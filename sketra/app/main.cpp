// The drafting program: start, message loop, end.
#include <windows.h>

#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/store/cadmain.h"

int main(int argc, char** argv) {
  ApplicationInitialize();
  if (!StartDrawingModel()) {
    MessageBoxOf("Cannot create the temporary files.", "Sketra", MB_OK | MB_ICONERROR);
    return 1;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  CreateMainWindow(args, argc > 0 ? argv[0] : "");
  ApplicationRun();
  DestroyMainWindow();
  return 0;
}
