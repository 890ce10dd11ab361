// zumbrel: the game in its real window.
//
//   zumbrel              play
//   zumbrel LEVELFILE    play, and open a shared level file once a player is at rest
//   zumbrel --level CODE the same with a level code
//   zumbrel --version    print the version
//   zumbrel --print-code LEVELFILE, --check-code CODE   see CodeCommands.h
//   zumbrel --help       print the usage and where the game keeps its files
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/GameDir.h"
#include "app/ZumbrelGameForm.h"
#include "app/ownlevels/OpenFromOutside.h"
#include "board/LevelCode.h"
#include "platform/I18n.h"
#include "platform/sdl/SdlBackend.h"
#include "tools/main/CodeCommands.h"

#ifndef ZB_VERSION
#define ZB_VERSION "1.0.0"
#endif

namespace {

void PrintUsage(std::FILE* out) {
  const std::string exe = ExecutableDir();
  std::string places;
  for (const std::string& dir : DataDirCandidates(exe)) places += "    " + dir + "\n";
  // Only looks: --help makes no folder.
  const GameFolders now = LocateGameFolders(exe, false);
  // TRANSLATORS: --help; keep the options, the file names and $XDG_DATA_HOME as they are. The three %s are
  // the list of data folders (one a line), the data folder in use and the players' folder.
  const std::string text = platform::Tr(
      "Usage: zumbrel [--help | --version | LEVELFILE | --level CODE]\n"
      "       zumbrel --print-code LEVELFILE | --check-code CODE\n"
      "Zumbrel, a match-three puzzle on a honeycomb board.\n"
      "\n"
      "Options:\n"
      "  --help        show this help and exit\n"
      "  --version     show the version and exit\n"
      "  LEVELFILE     play a shared level file (.zlevel, or its file:// address)\n"
      "                once a player is chosen\n"
      "  --level CODE  play the level of a level code the same way\n"
      "  --print-code LEVELFILE\n"
      "                print the level code of a level file and exit\n"
      "  --check-code CODE\n"
      "                say whether a level code is good and what level it\n"
      "                holds, and exit\n"
      "\n"
      "Files:\n"
      "  The pictures, sounds, animations and levels are read from the first of\n"
      "%s"
      "  that holds them. The players (Players.dat), their profiles\n"
      "  (NAMEProfile.dat, NAMESettings.dat), saved games (NAME001.dat ...\n"
      "  NAME512.dat) and the records (Records.dat) are kept\n"
      "  beside the program when the data are there and the folder can be\n"
      "  written, otherwise in $XDG_DATA_HOME/zumbrel/ (by default\n"
      "  ~/.local/share/zumbrel/).\n"
      "\n"
      "  Data:    %s\n"
      "  Players: %s\n");
  std::fputs(platform::Fill(text, {places, now.Data, now.User}).c_str(), out);
}

}  // namespace

int main(int argc, char** argv) {
  // The language first: --help and every message speak it.
  platform::InitLanguage(LocateGameFolders(ExecutableDir(), false).Data);
  // A level handed over: a file (a file manager's double click) or a code.
  std::optional<LevelRead> outside;
  for (int i = 1; i < argc; ++i) {
    // Neither opens a window nor the players' folder.
    if (IsCodeCommand(argv[i])) return RunCodeCommand(argv[i], {argv + i + 1, argv + argc});
    const bool level = !std::strcmp(argv[i], "--level");
    if (level || (argv[i][0] != '-' && argv[i][0] != '\0')) {
      const char* problem = nullptr;
      if (outside)
        // TRANSLATORS: on the command line
        problem = platform::Tr("zumbrel: only one level can be opened at a time");
      else if (level && i + 1 >= argc)
        // TRANSLATORS: on the command line; keep --level as it is
        problem = platform::Tr("zumbrel: --level needs a level code");
      if (problem) {
        std::fprintf(stderr, "%s\n\n", problem);
        PrintUsage(stderr);
        return 2;
      }
      outside = level ? DecodeLevelCode(argv[++i]) : ReadLevelArgument(argv[i]);
      continue;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("zumbrel %s\n", ZB_VERSION);
      return 0;
    }
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintUsage(stdout);
      return 0;
    }
    std::fprintf(stderr, "%s\n\n", platform::Fill(platform::Tr("zumbrel: unknown option '%s'"), {argv[i]}).c_str());
    PrintUsage(stderr);
    return 2;
  }
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend();
  try {
    TZumbrelGameForm form(*backend, LocateGameFolders(ExecutableDir()));
    try {
      form.FormCreate();
    } catch (const std::exception& e) {
      // A start-up failure: show what is missing and end cleanly.
      backend->ShowError(e.what());
      return 1;
    }
    // A bad level is said over the game, which goes on without it.
    if (outside) form.OpenFromOutside(*outside);
    form.Run();
    form.FormDestroy();
    if (form.DisplayWasLost()) return 1;
  } catch (const std::exception& e) {
    backend->ShowError(e.what());
    return 1;
  }
  return 0;
}
