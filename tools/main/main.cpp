// zumbrel: the game in its real window.
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/GameDir.h"
#include "app/ZumbrelGameForm.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  // Both flags are handled before the backend exists, so they print without opening a window.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("zumbrel 0.1.0\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("Usage: zumbrel\nZumbrel, a match-three puzzle on a honeycomb board.\n");
      return 0;
    }
  }
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend();
  try {
    TZumbrelGameForm form(*backend, ExecutableDir());
    // The inner catch covers only FormCreate; the outer one covers the constructor, Run and
    // FormDestroy, and each exits with 1.
    try {
      form.FormCreate();
    } catch (const std::exception& e) {
      // A start-up failure: show what is missing and end cleanly.
      backend->ShowError(e.what());
      return 1;
    }
    form.Run();
    form.FormDestroy();
  } catch (const std::exception& e) {
    backend->ShowError(e.what());
    return 1;
  }
  return 0;
}
