// Start-up side by side: the game against a bare SDL2 program, on the X
// server of $DISPLAY, in alternating order, each run a fresh process.
//
//   zumbrel-startup --game GAME_DIR/zumbrel --bare zumbrel-bare-sdl [--runs 5] [--settle-ms 1500]
//
// First frame: from just before the fork to the moment the program's
// "first frame" line arrives on its stderr (the game prints it with
// ZUMBREL_TRACE_STARTUP=1 right after presenting its first picture).
// Peak memory: the largest resident set of the process over its whole run
// (wait4's ru_maxrss), ended with SIGTERM once it has sat on its first
// screen for the settle time, so work done just after the first frame
// counts too. The game runs from a folder of its own (the program copied,
// the data linked) that holds one known player with a fresh profile, so it
// starts on the main menu as a returning player's game does; the folder is
// removed at the end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/PlayerFiles.h"

namespace {

struct Sample {
  double firstFrameMs = 0;
  long peakKb = 0;
};

struct Options {
  std::string game, bare, audio = "dummy";
  int runs = 5, settleMs = 1500;
};

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "zumbrel-startup: %s\n", what.c_str());
  std::exit(2);
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Sample RunOnce(const std::string& program, const std::vector<std::string>& env, int settleMs) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) Die("no pipe");
  const double t0 = NowMs();
  const pid_t pid = fork();
  if (pid < 0) Die("cannot fork");
  if (pid == 0) {
    dup2(fds[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const std::string dir = std::filesystem::path(program).parent_path().string();
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  Sample s;
  std::string out;
  bool seen = false;
  const double deadline = t0 + 60000;
  while (!seen && NowMs() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.find("first frame") != std::string::npos) {
      s.firstFrameMs = NowMs() - t0;
      seen = true;
    }
  }
  if (!seen) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Die(program + " showed no first frame; it said:\n" + out);
  }
  // Keep reading so a chatty program never blocks on a full pipe.
  const double settleEnd = NowMs() + settleMs;
  while (NowMs() < settleEnd) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      if (read(fds[0], buf, sizeof buf) <= 0) break;
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Die("lost " + program);
  close(fds[0]);
  s.peakKb = usage.ru_maxrss;
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Die(a + " needs a value");
      return argv[++i];
    };
    if (a == "--game") o.game = value();
    else if (a == "--bare") o.bare = value();
    else if (a == "--audio") o.audio = value();
    else if (a == "--runs") o.runs = std::atoi(value().c_str());
    else if (a == "--settle-ms") o.settleMs = std::atoi(value().c_str());
    else Die("unknown argument " + a);
  }
  if (o.game.empty() || o.bare.empty() || o.runs < 1 || o.settleMs < 0)
    Die("usage: zumbrel-startup --game PATH --bare PATH [--runs N] [--settle-ms MS] [--audio DRIVER]");
  if (!std::getenv("DISPLAY")) Die("no DISPLAY: run it on an X server (bench/startup/run starts one)");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  char tmpl[] = "/tmp/zumbrel-startup.XXXXXX";
  if (!mkdtemp(tmpl)) Die("no temporary folder");
  const std::filesystem::path home = tmpl;
  namespace fs = std::filesystem;
  const fs::path source = fs::path(o.game).parent_path();
  for (const auto& entry : fs::directory_iterator(source)) {
    const fs::path name = entry.path().filename();
    if (name.extension() == ".dat" || name == "zumbrel") continue;
    fs::create_symlink(fs::absolute(entry.path()), home / name);
  }
  fs::copy_file(o.game, home / "zumbrel");
  std::ofstream(home / "Players.dat", std::ios::binary) << EncodeRegister({"Bench"});
  std::ofstream(home / "BenchProfile.dat", std::ios::binary) << EncodeProfile(ProfileData{});
  const std::string game = (home / "zumbrel").string();

  std::vector<std::string> common = {"SDL_AUDIODRIVER=" + o.audio};
  std::vector<std::string> gameEnv = common;
  gameEnv.push_back("ZUMBREL_TRACE_STARTUP=1");

  std::vector<double> bareMs, gameMs, bareKb, gameKb;
  std::printf("%-4s %14s %14s %14s %14s\n", "run", "bare ms", "game ms", "bare MB", "game MB");
  for (int r = 0; r < o.runs; ++r) {
    // Alternate who goes first, so neither always meets a warmer cache.
    Sample b, g;
    if (r % 2 == 0) {
      b = RunOnce(o.bare, common, o.settleMs);
      g = RunOnce(game, gameEnv, o.settleMs);
    } else {
      g = RunOnce(game, gameEnv, o.settleMs);
      b = RunOnce(o.bare, common, o.settleMs);
    }
    bareMs.push_back(b.firstFrameMs);
    gameMs.push_back(g.firstFrameMs);
    bareKb.push_back(static_cast<double>(b.peakKb));
    gameKb.push_back(static_cast<double>(g.peakKb));
    std::printf("%-4d %14.0f %14.0f %14.1f %14.1f\n", r + 1, b.firstFrameMs, g.firstFrameMs, b.peakKb / 1024.0,
                g.peakKb / 1024.0);
  }
  std::filesystem::remove_all(home);
  const double bm = Median(bareMs), gm = Median(gameMs), bk = Median(bareKb) / 1024, gk = Median(gameKb) / 1024;
  std::printf("\n| | bare SDL2 program | Zumbrel | ratio |\n|---|---:|---:|---:|\n");
  std::printf("| first frame after the process started (median of %d) | %.0f ms | %.0f ms | %.2f |\n", o.runs, bm,
              gm, gm / bm);
  std::printf("| peak resident memory at the main menu (median of %d) | %.0f MB | %.0f MB | %.2f |\n", o.runs, bk,
              gk, gk / bk);
  return 0;
}
