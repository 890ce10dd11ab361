// zumbrel-levelsim --data GAMEDIR [--seeds N] [--limit-factor F] [--jobs J]
//                  [--report FILE.md] [--pictures DIR] LEVEL...
// Plays every LEVEL (a level file name such as 001-0, a pack such as 001,
// or `all`) once per seed 1..N with the real game and a greedy player, and
// prints per level how often it was won within its time limit (scaled by F),
// the median, fastest and slowest time to clear, the margin limit / median
// and a verdict. Games run on J threads (default: one per core).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Errors.h"
#include "platform/ImageFiles.h"
#include "tools/levelsim/LevelSim.h"

namespace fs = std::filesystem;
using levelsim::LevelId;

namespace {

// Prints the reason, when given, and the usage on stderr, then returns 2 so that ParseArgs can
// hand it straight back as the exit code; main ignores that value for --help and exits with 0.
int Usage(const std::string& why = {}) {
  if (!why.empty()) std::fprintf(stderr, "zumbrel-levelsim: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: zumbrel-levelsim --data GAMEDIR [--seeds N] [--limit-factor F] [--jobs J]\n"
               "                        [--report FILE.md] [--pictures DIR] LEVEL...\n"
               "  LEVEL         a level file name (001-0), a pack (001) or all\n"
               "  --seeds N     games per level, seeded 1..N (default 10)\n"
               "  --limit-factor F  judge wins against F times the level's time limit (default 1)\n"
               "  --jobs J      games played side by side (default: one per core)\n"
               "  --report F    write the Markdown table to F\n"
               "  --pictures D  write each level's shape as D/NNN-I.png\n");
  return 2;
}

// Accepts a number only when strtod reads the whole text and the result is finite: "", "12x",
// "inf" and "nan" fail, while "1e3" gives 1000.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(out);
}

// Jobs 0 stands for one thread per core; LimitFactor scales each level's time limit before wins
// are judged.
struct Options {
  std::string Data, Report, Pictures;
  int Seeds = 10, Jobs = 0;
  double LimitFactor = 1;
  std::vector<std::string> Levels;
};

// Returns 0 when the arguments are fine, else the exit code.
int ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and advances i past it, so the loop never
    // reads that value again as a LEVEL; returns false when the option is the last argument.
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    double number = 0;
    if (a == "--data" || a == "--report" || a == "--pictures") {
      if (!value(v)) return Usage(a + " needs a value");
      (a == "--data" ? o.Data : a == "--report" ? o.Report : o.Pictures) = v;
    } else if (a == "--seeds" || a == "--jobs") {
      // Only whole numbers from 1 to 100000 pass: "0", "2.5" and "1e6" are all refused.
      if (!value(v) || !ParseNumber(v, number) || number < 1 || number > 100000 || number != std::floor(number))
        return Usage(a + " needs a whole number from 1");
      (a == "--seeds" ? o.Seeds : o.Jobs) = static_cast<int>(number);
    } else if (a == "--limit-factor") {
      if (!value(v) || !ParseNumber(v, number) || number <= 0) return Usage("--limit-factor needs a number above 0");
      o.LimitFactor = number;
    } else if (a.starts_with("--")) {
      // Any other word that starts with -- is an error; every plain word is kept as a LEVEL and
      // checked later by ResolveLevels.
      return Usage("unknown option " + a);
    } else {
      o.Levels.push_back(a);
    }
  }
  if (o.Data.empty()) return Usage("--data GAMEDIR is missing");
  if (o.Levels.empty()) return Usage("no LEVEL given");
  return 0;
}

// The levels the arguments name, each once, in the order first named.
std::vector<LevelId> ResolveLevels(const Options& o, const std::vector<LevelId>& present) {
  std::vector<LevelId> out;
  // Keeps only the first appearance: "001-0 all" yields 001-0 first, then every other present
  // level in the order LevelsIn gave them.
  auto add = [&](LevelId id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (const std::string& name : o.Levels) {
    if (name == "all") {
      // "all" fails only when the folder holds no level files at all.
      if (present.empty()) throw std::runtime_error("no level files in " + o.Data);
      for (LevelId id : present) add(id);
    } else if (auto id = levelsim::ParseLevelName(name)) {
      // A name that parses as a level must also be among the files present.
      if (std::find(present.begin(), present.end(), *id) == present.end())
        throw std::runtime_error("no level file " + name + " in " + o.Data);
      add(*id);
    } else {
      // A pack: its number as the level files spell it.
      bool any = false;
      // A pack name is digits only; "001" picks every present level whose name begins with "001-",
      // such as 001-0 and 001-1, but not 0010-0. Empty or other names fall through to the error.
      if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
        for (LevelId id : present)
          if (id.Name().starts_with(name + "-")) {
            add(id);
            any = true;
          }
      if (!any) throw std::runtime_error("\"" + name + "\" names no level or pack in " + o.Data);
    }
  }
  return out;
}

int Run(const Options& o) {
  if (!fs::is_directory(o.Data)) throw std::runtime_error("no game folder " + o.Data);
  // Ends in a slash because every path below is built by string concatenation, e.g. data +
  // "001-0".
  const std::string data = fs::absolute(o.Data).string() + "/";
  const std::vector<LevelId> levels = ResolveLevels(o, levelsim::LevelsIn(data));

  // Every level file is read and parsed before any game starts, so a bad file ends the run before
  // threads exist; files[i] belongs to levels[i].
  std::vector<LevelData> files;
  for (LevelId id : levels) {
    const std::string path = data + id.Name();
    files.push_back(ParseLevelFile(platform::ReadWholeFile(path), path));
  }

  if (!o.Pictures.empty()) {
    fs::create_directories(o.Pictures);
    const levelsim::CellTiles tiles = levelsim::LoadCellTiles(data);
    for (size_t i = 0; i < levels.size(); ++i)
      platform::SavePng(levelsim::ShapePicture(files[i], tiles),
                        (fs::path(o.Pictures) / (levels[i].Name() + ".png")).string());
  }

  const int seeds = o.Seeds;
  const size_t jobs = levels.size() * static_cast<size_t>(seeds);
  // The count is min(jobs, J or the core count); hardware_concurrency may report 0, hence the max
  // with 1. For example, 2 levels × 3 seeds is 6 jobs, which run on 6 threads even on 16 cores.
  const int threads =
      static_cast<int>(std::min<size_t>(jobs, o.Jobs > 0 ? o.Jobs : std::max(1u, std::thread::hardware_concurrency())));

  // There is one slot per (level, seed), so each game writes only its own slot; done counts the
  // finished games of each level.
  std::vector<std::vector<levelsim::GameResult>> results(levels.size(), std::vector<levelsim::GameResult>(seeds));
  std::vector<int> done(levels.size(), 0);
  std::vector<levelsim::LevelSummary> summaries;
  std::atomic<size_t> next{0};
  std::mutex m;
  std::string failure;
  // The index of the next level to print; summaries grow in the same order.
  size_t printed = 0;

  std::cout << levelsim::TableHeader() << std::endl;
  const auto started = std::chrono::steady_clock::now();
  auto worker = [&] {
    try {
      // Each worker owns a PlayFolder and resets it before every game, so no two threads play in
      // one folder.
      levelsim::PlayFolder folder(data);
      // next++ hands out job numbers atomically, so each job is played once.
      for (size_t j; (j = next++) < jobs;) {
        // Job j is level j / seeds with seed j % seeds + 1: with 10 seeds, j = 23 is level 2, seed
        // 4.
        const size_t level = j / seeds;
        const int seed = static_cast<int>(j % seeds) + 1;
        folder.Reset();
        const levelsim::GameResult r = levelsim::PlayLevel(folder.Dir(), levels[level], static_cast<uint32_t>(seed));
        // The lock guards results, done, summaries, printed and the output stream.
        std::lock_guard lock(m);
        results[level][seed - 1] = r;
        ++done[level];
        // Rows come out in the order asked for, as soon as a level is complete.
        while (printed < levels.size() && done[printed] == seeds) {
          // A level that finishes ahead of an earlier one waits here; once the earlier level
          // completes, this loop prints both in one go.
          summaries.push_back(levelsim::Summarize(levels[printed], files[printed], results[printed], o.LimitFactor));
          std::cout << levelsim::TableRow(summaries.back()) << std::endl;
          ++printed;
        }
      }
    } catch (const std::exception& e) {
      std::lock_guard lock(m);
      // Only the first error message is kept.
      if (failure.empty()) failure = e.what();
      next = jobs;  // the others stop after their game
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // The error is rethrown only after every thread has joined; the timing line and the report are
  // then skipped.
  if (!failure.empty()) throw std::runtime_error(failure);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The max guards the rate against a division by zero.
  std::printf("%zu games in %.1f s: %.1f games/s on %d thread%s\n", jobs, seconds, jobs / std::max(seconds, 1e-9),
              threads, threads == 1 ? "" : "s");

  // The report is told whether pictures were written.
  if (!o.Report.empty()) platform::WriteWholeFile(o.Report, levelsim::MarkdownReport(summaries, !o.Pictures.empty()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help or -h anywhere wins before any other parsing and exits with 0, even beside bad
  // arguments.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      Usage();
      return 0;
    }
  Options o;
  // A nonzero code here is Usage's 2.
  if (const int code = ParseArgs(argc, argv, o)) return code;
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zumbrel-levelsim: %s\n", e.what());
    return 1;
  }
}
