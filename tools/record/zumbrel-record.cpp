// zumbrel-record DATADIR [SHEETDIR]: films the five how-to-play animations
// with the game and the data files in DATADIR and writes 1.boa .. 5.boa
// there; with SHEETDIR, also a contact sheet of each as PNG.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/record/Recorder.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zumbrel-record DATADIR [SHEETDIR]\n");
    return 2;
  }
  try {
    const std::filesystem::path data = argv[1];
    if (!std::filesystem::is_directory(data)) {
      std::fprintf(stderr, "zumbrel-record: %s is not a folder\n", argv[1]);
      return 1;
    }
    record::RecordAll(data, argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zumbrel-record: %s\n", e.what());
    return 1;
  }
  return 0;
}
