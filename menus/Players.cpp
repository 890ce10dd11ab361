// The players register (Players.dat), the per-player profiles and the
// players dialog.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/ZumbrelGameForm.h"
#include "platform/Errors.h"

namespace {

// A name becomes part of a file name in the game folder: it must not reach
// outside it or be something a file system refuses.
bool ValidPlayerName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char ch : name)
    if (ch < 32 || ch == 127 || std::strchr("/\\:*?\"<>|", ch)) return false;
  return true;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

template <class T>
void Put(std::string& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
}

}  // namespace

void TZumbrelGameForm::LoadRegister() {
  Players.Items.clear();
  Players.ItemIndex = -1;
  const std::string path = GameDir + "Players.dat";
  if (!platform::FileExists(path)) return;
  const std::string text = platform::ReadWholeFile(path);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A name that could reach outside the game folder never becomes a file name.
    if (ValidPlayerName(line)) Players.Items.push_back(line);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  if (!Players.Items.empty()) Players.ItemIndex = 0;
}

void TZumbrelGameForm::SaveRegister() {
  std::string text;
  for (const std::string& name : Players.Items) text += name + "\r\n";
  platform::WriteWholeFile(GameDir + "Players.dat", text);
}

void TZumbrelGameForm::SetVolumeAll(int percent) {
  for (auto* p : {&StarSound, &ToolSound, &BombSound, &UnLockSound, &CrackSound, &ClickSound, &NoMatchSound,
                  &MatchSound, &AlarmSound, &TimeSound, &MainMenuMusic, &InGameMusic})
    (*p)->SetVolume(percent);
}

void TZumbrelGameForm::LoadProfile() {
  if (G.PlayerName.empty()) return;
  const std::string path = GameDir + G.PlayerName + "Profile.dat";
  if (platform::FileExists(path)) {
    const std::string d = platform::ReadWholeFile(path);
    // A short profile is read as far as it goes; the fields beyond keep their
    // values, and a missing volume byte counts as 0.
    auto u8 = [&](size_t at, auto& field) {
      if (at < d.size()) field = static_cast<uint8_t>(d[at]);
    };
    auto u16 = [&](size_t at, uint16_t& field) {
      if (at + 2 <= d.size()) field = static_cast<uint16_t>(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
    };
    u16(0, G.TrashCharge);
    u16(2, G.BombCharge);
    u16(4, G.TimeCharge);
    u16(6, G.FireCharge);
    if (12 <= d.size())
      G.ShownScore = static_cast<int32_t>(uint32_t(uint8_t(d[8])) | uint32_t(uint8_t(d[9])) << 8 |
                                          uint32_t(uint8_t(d[10])) << 16 | uint32_t(uint8_t(d[11])) << 24);
    ScoreTim.Tag = G.ShownScore;
    u8(12, G.Lives);
    u16(13, G.UnlockedPacks);
    u16(15, G.CompletedPacks);
    uint8_t full = G.FullScreen ? 1 : 0;
    u8(17, full);
    G.FullScreen = full != 0;
    uint8_t volume = 0;
    u8(18, volume);
    // The charges are gauges of 0..100; anything above is a damaged file.
    for (uint16_t* c : {&G.TrashCharge, &G.BombCharge, &G.TimeCharge, &G.FireCharge}) *c = std::min<uint16_t>(*c, 100);
    SetVolumeAll(std::min<int>(volume, 100));
    ApplyFullScreen();
  } else {
    G.TrashCharge = G.BombCharge = G.TimeCharge = G.FireCharge = 0;
    G.ShownScore = 0;
    ScoreTim.Tag = 0;
    G.Lives = 3;
    G.UnlockedPacks = 15;
    G.CompletedPacks = 0;
  }
  DrawToolBar();
}

void TZumbrelGameForm::SaveProfile() {
  if (G.PlayerName.empty()) return;
  G.ShownScore = ScoreTim.Tag;
  std::string d;
  Put<uint16_t>(d, G.TrashCharge);
  Put<uint16_t>(d, G.BombCharge);
  Put<uint16_t>(d, G.TimeCharge);
  Put<uint16_t>(d, G.FireCharge);
  Put<uint32_t>(d, static_cast<uint32_t>(ScoreTim.Tag));
  Put<uint8_t>(d, G.Lives);
  Put<uint16_t>(d, G.UnlockedPacks);
  Put<uint16_t>(d, G.CompletedPacks);
  Put<uint8_t>(d, G.FullScreen ? 1 : 0);
  Put<uint8_t>(d, static_cast<uint8_t>(StarSound->Volume()));
  platform::WriteWholeFile(GameDir + G.PlayerName + "Profile.dat", d);
}

void TZumbrelGameForm::OpenPlayersDialog() {
  G.DialogMove = +1;
  SetCaption("Who are", "you?", 1000);
  PlayerNameE.Text = "NEW PLAYER";
  MainMenuTim.SetEnabled(false);
  PlayersTim.SetEnabled(true);
}

void TZumbrelGameForm::AddBtnClick() {
  const std::string name = PlayerNameE.Text;
  if (!ValidPlayerName(name)) {
    // Say why nothing happens; the dialog stays open.
    SetCaption("Not a", "good name", 1500);
    NoMatchSound->Play();
    return;
  }
  auto& items = Players.Items;
  auto it = std::find_if(items.begin(), items.end(), [&](const std::string& n) { return SameName(n, name); });
  if (it == items.end()) it = items.insert(items.end(), name);
  SaveProfile();
  G.PlayerName = name;
  LoadProfile();
  std::rotate(items.begin(), it, it + 1);
  items.front() = name;
  SaveRegister();
  Players.ItemIndex = 0;
  Players.Visible = PlayerNameE.Visible = AddBtn.Visible = false;
  G.DialogMove = -1;
  SetCaption("Hello", "", G.CaptionTime);
}

void TZumbrelGameForm::PlayersClick() {
  auto& items = Players.Items;
  if (Players.ItemIndex < 0 || Players.ItemIndex >= static_cast<int>(items.size())) return;
  std::rotate(items.begin(), items.begin() + Players.ItemIndex, items.begin() + Players.ItemIndex + 1);
  Players.ItemIndex = 0;
  SaveProfile();
  G.PlayerName = items.front();
  LoadProfile();
  SaveRegister();
  Players.Visible = PlayerNameE.Visible = AddBtn.Visible = false;
  G.DialogMove = -1;
  SetCaption("Hello", "", G.CaptionTime);
}
