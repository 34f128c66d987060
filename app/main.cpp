/*
 * Builds the Qt application object, then runs the program and returns its exit status.
 */
#include "app/Print.h"
#include "platform/forms/Application.h"

using namespace qor;

int main(int argc, char** argv) {
  // Created first: RunProgram needs the application object alive throughout.
  TQtApplication application(argc, argv);
  return RunProgram();
}
