// zumbrel in the browser: the game on the web page's backend. The page
// loads the data into /data/ and starts the program with its options:
//   --lang LIST   the browser's languages, best first ("de-DE,de,en")
//   --seed N      a fixed seed for the random generator (tests)
//   --test-clock  a clock that moves only when the test says (tests)
//   --bench-frame N  times N full-board frames of play (bench/FullBoard.h)
//                 and prints the mean on stderr ("bench-frame-us X")
//   --held-elsewhere  another tab of this site already plays (the page's
//                 lock): this one says so and leaves the players alone
// The players are kept in the browser's storage for the page's origin.
// An address ending in "#level=CODE" opens that level once a player is at
// rest in the menus, as "zumbrel --level CODE" does; so does such an
// address reached while the game runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/ZumbrelGameForm.h"
#include "app/ownlevels/OpenFromOutside.h"
#include "bench/FullBoard.h"
#include "board/LevelCode.h"
#include "platform/I18n.h"
#include "platform/PlayersFolder.h"
#include "platform/Text.h"
#include "platform/web/WebBackend.h"

namespace {

constexpr const char* DataDir = "/data/";

// The browser's language list ("de-DE,de,en-US") as the catalogue lookup
// takes it ("de_DE:de"). English is the game's own language: the list ends
// there, so a player who puts English before German reads English.
std::string LanguageList(const std::string& browser) {
  std::string out;
  size_t at = 0;
  while (at <= browser.size()) {
    const size_t comma = std::min(browser.find(',', at), browser.size());
    std::string tag = browser.substr(at, comma - at);
    at = comma + 1;
    for (char& c : tag)
      if (c == '-') c = '_';
    if (tag.empty()) continue;
    if (tag == "en" || tag.starts_with("en_")) break;
    out += (out.empty() ? "" : ":") + tag;
  }
  return out;
}

// The browser's side of bench_tick's BM_GameTick_FullBoard/moving: every
// frame draws and shows the whole board.
void BenchFrames(TZumbrelGameForm& f, int frames) {
  f.G.CurrentPack = 1;
  f.LoadLevel(0);
  bench::StartFullBoard(f);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= frames; ++i) {
    f.G.TimeLeft = 200;
    bench::FillFullBoard(f.G, i % 3);
    f.GameTimTimer();
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "bench-frame-us %.1f\n", us / frames);
}

std::unique_ptr<platform::Backend> backend;
std::unique_ptr<TZumbrelGameForm> form;

// The level the page's address names, if it names one.
void OpenLevelOfAddress() {
  if (const std::optional<std::string> code = LevelCodeOfAddress(platform::web::AddressHash()))
    form->OpenFromOutside(DecodeLevelCode(*code));
}

}  // namespace

int main(int argc, char** argv) {
  bool testClock = false, heldElsewhere = false;
  int benchFrames = 0;
  std::optional<uint32_t> seed;
  std::string languages;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--test-clock")) testClock = true;
    if (!std::strcmp(argv[i], "--held-elsewhere")) heldElsewhere = true;
    if (!std::strcmp(argv[i], "--bench-frame") && i + 1 < argc) benchFrames = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    if (!std::strcmp(argv[i], "--lang") && i + 1 < argc) languages = LanguageList(argv[++i]);
  }
  if (!languages.empty()) {
    setenv("LANGUAGE", languages.c_str(), 1);
    setenv("LANG", (languages.substr(0, languages.find(':')) + ".UTF-8").c_str(), 1);
  } else {
    setenv("LANG", "C.UTF-8", 1);
  }
  platform::InitLanguage(DataDir);
  platform::UseFontFolder(std::string(DataDir) + "fonts/");

  backend = platform::web::CreateWebBackend(testClock);
  const std::string storage = platform::web::StorageFolderName();
  try {
    form = std::make_unique<TZumbrelGameForm>(*backend, GameFolders{DataDir, storage, ""}, seed);
    // One game per players' folder, as on the desktop: a second tab would
    // write back progress the first has since changed.
    if (heldElsewhere) {
      backend->ShowError(form->RunningElsewhereMessage());
      return 1;
    }
    form->Files.Open(platform::web::BrowserStorage(storage), platform::PlayersFolder::Writer::Inline);
    form->FormCreate();
    if (benchFrames > 0) BenchFrames(*form, benchFrames);
    OpenLevelOfAddress();
  } catch (const std::exception& e) {
    // A start-up failure: the page shows what is missing.
    backend->ShowError(e.what());
    return 1;
  }
  platform::web::OnAddressHashChanged(OpenLevelOfAddress);
  platform::web::RunInBrowser(*backend, form->Loop, form->Form, [] { form->FormDestroy(); });
  return 0;
}
