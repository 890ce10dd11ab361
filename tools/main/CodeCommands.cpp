// zumbrel --print-code and --check-code: the level codes' reader and writer
// on the command line. Messages speak the player's language.
#include "tools/main/CodeCommands.h"

#include <cstdio>

#include "app/ownlevels/OpenFromOutside.h"
#include "board/CellCodes.h"
#include "board/LevelCode.h"
#include "platform/I18n.h"

namespace {

constexpr const char* PrintCode = "--print-code";
constexpr const char* CheckCode = "--check-code";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "zumbrel: %s\n", message.c_str());
  return 1;
}

int WrongUse(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 2;
}

// One line: the title and what the level asks of the player.
std::string Summary(const CustomLevel& custom) {
  const LevelData& l = custom.Level;
  int dark = 0, nets = 0;
  for (uint8_t code : l.Codes) {
    dark += FloorHardness(code) > 0;
    nets += LockStrength(code) > 0;
  }
  // TRANSLATORS: --check-code on a good code; the title stands in place of the title when there is none
  const std::string title = custom.Title.empty() ? platform::Tr("(no title)") : "\"" + custom.Title + "\"";
  // TRANSLATORS: --check-code on a good code, one line; %s is the level's title (in quotes), the four %d are
  // the object kinds, the time limit in seconds and the counts of cells with dark layers and with nets
  return platform::Fill(platform::Tr("A good level code: %s. Object kinds: %d, time limit: %d s, cells with dark "
                                     "layers: %d, cells with nets: %d."),
                        {title, std::to_string(l.ObjectKindCount), std::to_string(l.TimeLimit), std::to_string(dark),
                         std::to_string(nets)});
}

}  // namespace

bool IsCodeCommand(const std::string& option) { return option == PrintCode || option == CheckCode; }

int RunCodeCommand(const std::string& option, const std::vector<std::string>& args) {
  if (option == PrintCode) {
    if (args.size() != 1)
      // TRANSLATORS: on the command line; keep --print-code as it is
      return WrongUse(platform::Tr("zumbrel: --print-code needs one level file"));
    const LevelRead read = ReadLevelArgument(args.front());
    if (!read.Level) return Refuse(read.Error);
    std::printf("%s\n", EncodeLevelCode(*read.Level).c_str());
    return 0;
  }
  if (args.empty())
    // TRANSLATORS: on the command line; keep --check-code as it is
    return WrongUse(platform::Tr("zumbrel: --check-code needs a level code"));
  std::string code;
  for (const std::string& piece : args) code += piece + " ";
  const LevelRead read = DecodeLevelCode(code);
  if (!read.Level) return Refuse(read.Error);
  std::printf("%s\n", Summary(*read.Level).c_str());
  return 0;
}
