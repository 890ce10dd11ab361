// The stage and the film of zumbrel-record: a game in a private folder, and
// the camera with its pointer.
#include "tools/record/Recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "boa/BoaWriter.h"
#include "board/Rules.h"
#include "platform/Errors.h"

namespace fs = std::filesystem;

namespace record {

// --- the level ------------------------------------------------------------------

std::string LevelSpec::Bytes() const {
  // Starts as 156 zero bytes: b[0] holds the themes, b[1] the kinds, b[2..3] the limit low byte
  // first, and the cells from b[6] at 15 a row, so Col 3, Row 2 lands in b[39]; bytes 4 and 5 and
  // every unlisted cell stay 0.
  std::string b(156, '\0');
  b[0] = static_cast<char>(Themes);
  b[1] = static_cast<char>(Kinds);
  // Time enough never to see the clock run short.
  constexpr uint16_t Limit = 9999;
  b[2] = static_cast<char>(Limit & 0xFF);
  b[3] = static_cast<char>(Limit >> 8);
  for (const Cell& c : Cells) {
    // An off-board cell throws instead of writing outside the cell area.
    if (!OnBoard(c.Col, c.Row)) throw std::invalid_argument("a cell off the board in a scene's level");
    b[6 + 15 * c.Row + c.Col] = static_cast<char>(c.Code);
  }
  return b;
}

// --- the stage ------------------------------------------------------------------

namespace {

// This name appears in Players.dat and in the profile's file name.
constexpr const char* Player = "REC";
// Slots 10..14 map in order onto CursorFiles, so the default slot 10 is def.cur.
constexpr int FirstCursorSlot = 10, DefaultCursorSlot = 10;
const char* const CursorFiles[] = {"def.cur", "hand.cur", "trash.cur", "bomb.cur", "fire.cur"};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) platform::ThrowCannotOpen(path.string());
}

// What the scene writes itself instead of taking it from the data folder.
bool OwnFile(const std::string& name) {
  // Matching names are not linked, so the stage's own 001-0, .dat and .boa files are neither
  // shadowed by nor written through links into the data folder.
  return name.starts_with("zumbrel") || name.ends_with(".dat") || name.ends_with(".boa") || name == "001-0" ||
         name.starts_with(".");
}

}  // namespace

Stage::Stage(const fs::path& dataDir, const LevelSpec& level, uint32_t seed) {
  // The process id plus a per-process counter give each Stage its own folder; remove_all clears
  // anything left from an earlier run under the same name.
  static int serial = 0;
  dir_ = fs::temp_directory_path() / ("zumbrel-record-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  for (const auto& e : fs::directory_iterator(dataDir)) {
    const std::string name = e.path().filename().string();
    // Only regular files are linked, by absolute path, so the links still resolve from the
    // temporary folder.
    if (e.is_regular_file() && !OwnFile(name)) fs::create_symlink(fs::absolute(e.path()), dir_ / name);
  }
  // The game opens its five animations at start; on a first build the real
  // ones are what is being made here.
  for (int n = 1; n <= 5; ++n) {
    BoaRun white{0, 0, {255, 255, 255}};
    WriteFile(dir_ / (std::to_string(n) + ".boa"), EncodeBoa(1, 1, 1, 0, "", {{white}}));
  }
  WriteFile(dir_ / "001-0", level.Bytes());
  WriteFile(dir_ / "Players.dat", std::string(Player) + "\r\n");
  // Every tool full, three lives, the first four packs open, a window, silence.
  std::string profile(19, '\0');
  for (int i = 0; i < 4; ++i) profile[2 * i] = 100;
  profile[12] = 3;
  profile[13] = 15;
  WriteFile(dir_ / (std::string(Player) + "Profile.dat"), profile);

  const std::string gameDir = dir_.string() + "/";
  for (const char* name : CursorFiles) cursors_.push_back(platform::LoadCursorFile(gameDir + name));

  form_ = std::make_unique<TZumbrelGameForm>(backend_, gameDir, seed);
  form_->FormCreate();
  // The headless backend collects errors instead of throwing, so each stage of start-up checks
  // Errors.
  if (!backend_.Errors().empty()) throw std::runtime_error("the game did not start: " + backend_.Errors().front());
  TZumbrelGameForm& f = *form_;
  // Records the moment ShuffleTim is switched on; Shuffled reports it.
  f.Loop.OnTimerSwitched = [this](const platform::Timer& t) {
    if (&t == &form_->ShuffleTim && t.Enabled()) shuffled_ = true;
  };
  // Pack 1, level 0 is the 001-0 written above.
  f.StartLevelOfPack(1, 0);
  if (!backend_.Errors().empty()) throw std::runtime_error("the level did not load: " + backend_.Errors().front());
}

Stage::~Stage() {
  // The callback is cleared before the form is destroyed, so teardown cannot reach the lambda,
  // which dereferences form_.
  form_->Loop.OnTimerSwitched = nullptr;
  form_.reset();
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing.
  fs::remove_all(dir_, ignored);
}

void Stage::SetKinds(int col0, int row0, const std::vector<std::string>& kinds) {
  // With col0 = 3, row0 = 2 and kinds {"12.", "3"}, this sets (3,2) to 1, (4,2) to 2 and (3,3) to
  // 3.
  for (size_t r = 0; r < kinds.size(); ++r)
    for (size_t c = 0; c < kinds[r].size(); ++c) {
      const char k = kinds[r][c];
      if (k == '.' || k == ' ') continue;
      const int col = col0 + static_cast<int>(c), row = row0 + static_cast<int>(r);
      // Only digits 1..5 are allowed, and a hole (Code 0) cannot hold an object.
      if (!OnBoard(col, row) || k < '1' || k > '5') throw std::invalid_argument("a bad object in a scene's board");
      TBoardCell& cell = G().Board[CellIndex(col, row)];
      if (cell.Code == 0) throw std::invalid_argument("an object on a hole in a scene's board");
      cell.Kind = static_cast<uint8_t>(k - '0');
    }
}

void Stage::Play() {
  // Waits at most 1000 ticks, that is 10 s of game time, for GameTim to start.
  for (int i = 0; i < 1000 && !form_->GameTim.Enabled(); ++i) Tick();
  if (!form_->GameTim.Enabled()) throw std::runtime_error("the scene's level never starts");
}

void Stage::Tick() {
  // Advances the game loop 10 ms past the backend's clock.
  form_->Loop.RunUntil(backend_.TickCount() + 10);
  if (!backend_.Errors().empty()) throw std::runtime_error("the game failed: " + backend_.Errors().front());
}

const platform::CursorImage& Stage::Pointer() {
  const int slot = form_->Form.CursorSlot();
  // Any slot outside 10..14 falls back to the default cursor.
  const int i = slot >= FirstCursorSlot && slot < FirstCursorSlot + 5 ? slot : DefaultCursorSlot;
  return cursors_[i - FirstCursorSlot];
}

// --- the film ---------------------------------------------------------------------

Film::Film(Stage& stage, Crop crop, int pointerX, int pointerY)
    : stage_(stage), crop_(crop), px_(pointerX), py_(pointerY), homeX_(pointerX), homeY_(pointerY) {
  // The crop must lie inside the client area, because Capture copies its rows straight out of the
  // window image.
  if (crop.X < 0 || crop.Y < 0 || crop.W <= 0 || crop.H <= 0 || crop.X + crop.W > platform::Window::ClientWidth ||
      crop.Y + crop.H > platform::Window::ClientHeight)
    throw std::invalid_argument("a crop outside the window");
  stage_.Form().Form.MouseMove(pointerX, pointerY);
  // Observe records the starting fades and codes, and the counters are then zeroed, so nothing
  // before the first Step counts as a hit.
  Observe();
  hitLastTick_ = false;
  waves_ = hits_ = 0;
}

void Film::Observe() {
  const TBoard& board = stage_.G().Board;
  int hits = 0;
  // On the first call fades_ is empty and the loop is skipped. A cell counts as hit when its fade
  // starts from 0 or its code drops.
  for (int i = 0; i < BoardCells && !fades_.empty(); ++i)
    if ((board[i].FadeLevel != 0 && fades_[i] == 0) || board[i].Code < codes_[i]) ++hits;
  fades_.clear();
  codes_.clear();
  for (const TBoardCell& c : board) {
    fades_.push_back(c.FadeLevel);
    codes_.push_back(c.Code);
  }
  // A wave is a run of consecutive ticks with hits: hits in ticks 5, 6 and 9 make 2 waves, while
  // hits_ adds up the cells.
  if (hits > 0 && !hitLastTick_) ++waves_;
  hits_ += hits;
  hitLastTick_ = hits > 0;
}

void Film::Step() {
  stage_.Tick();
  Observe();
  // Every tenth tick takes a picture, one per 100 ms of game time.
  if (++sinceCapture_ == 10) {
    sinceCapture_ = 0;
    Capture();
  }
}

void Film::Capture() {
  // When the form draws no frames, an empty picture keeps the count of shots.
  if (!stage_.Form().DrawFrames) {
    shots_.emplace_back();
    return;
  }
  const platform::Picture& image = stage_.Form().Form.Image();
  platform::Picture shot(crop_.W, crop_.H);
  for (int y = 0; y < crop_.H; ++y)
    std::copy_n(image.Row(crop_.Y + y) + 3 * crop_.X, 3 * crop_.W, shot.Row(y));
  if (PointerShown)
    DrawCursor(stage_.Pointer(), static_cast<int>(std::lround(px_)) - crop_.X,
               static_cast<int>(std::lround(py_)) - crop_.Y, shot);
  DrawCardFrame(shot);
  shots_.push_back(std::move(shot));
}

void Film::Run(int ms) {
  // Time is rounded up to whole ticks: 25 ms plays 3 ticks.
  for (int t = 0; t < ms; t += 10) Step();
}

void Film::Glide(int x, int y, int ms) {
  const double x0 = px_, y0 = py_;
  const int steps = std::max(1, ms / 10);
  for (int i = 1; i <= steps; ++i) {
    // A cosine ease from t = 0 to exactly 1 at i = steps; with 500 ms there are 50 steps, and step
    // 25 sits at t = 0.5. Anything under 10 ms is a single step to the target.
    const double t = 0.5 - 0.5 * std::cos(std::numbers::pi * i / steps);
    px_ = x0 + (x - x0) * t;
    py_ = y0 + (y - y0) * t;
    stage_.Form().Form.MouseMove(static_cast<int>(std::lround(px_)), static_cast<int>(std::lround(py_)));
    Step();
  }
}

void Film::Click() {
  Press();
  Release();
}

void Film::Press() {
  stage_.Form().Form.MouseDown(platform::MouseButton::Left, static_cast<int>(std::lround(px_)),
                               static_cast<int>(std::lround(py_)));
}

void Film::Release() {
  stage_.Form().Form.MouseUp(platform::MouseButton::Left, static_cast<int>(std::lround(px_)),
                             static_cast<int>(std::lround(py_)));
}

void Film::Settle(int afterMs, int limitMs) {
  // Steps while the board is busy, up to limitMs, then always plays afterMs more.
  for (int t = 0; t < limitMs && BoardBusy(stage_.G().Board); t += 10) Step();
  Run(afterMs);
}

std::vector<platform::Picture> Film::Pictures(int holdFirst, int blend) const {
  if (shots_.empty()) throw std::logic_error("a film without pictures");
  // The first shot appears 1 + holdFirst times, followed by the remaining shots.
  std::vector<platform::Picture> out(1 + holdFirst, shots_.front());
  out.insert(out.end(), shots_.begin() + 1, shots_.end());
  const platform::Picture& first = shots_.front();
  // A copy, because the push_back below may reallocate out and invalidate a reference.
  const platform::Picture last = out.back();
  for (int i = 1; i <= blend; ++i) {
    // With blend = 3, w is 64, 128 and 192: a quarter, a half and three quarters of the first
    // picture.
    const int w = 256 * i / (blend + 1);
    platform::Picture p = last;
    for (size_t k = 0; k < p.ByteSize(); ++k)
      p.Data()[k] = static_cast<uint8_t>((last.Data()[k] * (256 - w) + first.Data()[k] * w + 128) >> 8);
    out.push_back(std::move(p));
  }
  return out;
}

// --- drawing ------------------------------------------------------------------------

void DrawCursor(const platform::CursorImage& cursor, int x, int y, platform::Picture& pic) {
  for (int cy = 0; cy < cursor.Height; ++cy) {
    // The hot spot lands on (x, y); rows and columns outside the picture are clipped.
    const int py = y - cursor.HotY + cy;
    if (py < 0 || py >= pic.Height()) continue;
    for (int cx = 0; cx < cursor.Width; ++cx) {
      const int px = x - cursor.HotX + cx;
      if (px < 0 || px >= pic.Width()) continue;
      const uint8_t* s = &cursor.Rgba[4 * (static_cast<size_t>(cy) * cursor.Width + cx)];
      const int a = s[3];
      // Fully transparent pixels are skipped; s[2 - ch] reads blue, green, red from the RGBA
      // source to match the picture's order.
      if (a == 0) continue;
      uint8_t* d = pic.Row(py) + 3 * px;
      // Straight RGBA over BGR.
      for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>((s[2 - ch] * a + d[ch] * (255 - a) + 127) / 255);
    }
  }
}

void DrawCardFrame(platform::Picture& pic) {
  // A dark outer line against the menu backdrop and a honey line inside it,
  // the colours of the game's panels.
  const platform::Color outer = platform::Rgb(0x2A, 0x14, 0x04), inner = platform::Rgb(0xF0, 0xB8, 0x40);
  const int w = pic.Width(), h = pic.Height();
  // Draws a one-pixel ring at the given inset: the top, bottom, left and right edges.
  auto box = [&](int inset, platform::Color c) {
    platform::FillRect(pic, inset, inset, w - inset, inset + 1, c);
    platform::FillRect(pic, inset, h - inset - 1, w - inset, h - inset, c);
    platform::FillRect(pic, inset, inset, inset + 1, h - inset, c);
    platform::FillRect(pic, w - inset - 1, inset, w - inset, h - inset, c);
  };
  // Inset 0 is the dark line and insets 1 and 2 the honey one, making 1 px dark and 2 px honey.
  box(0, outer);
  box(1, inner);
  box(2, inner);
}

void WriteBoa(const fs::path& path, const std::string& text, const std::vector<platform::Picture>& frames) {
  // Width and height come from the first frame, and at(0) throws on an empty list; the frames are
  // stored as differences by DiffFrames.
  const std::string data = EncodeBoa(1, static_cast<uint16_t>(frames.at(0).Width()),
                                     static_cast<uint16_t>(frames.at(0).Height()), 100, text, DiffFrames(frames));
  WriteFile(path, data);
}

}  // namespace record
