// The players register (Players.dat), the per-player profiles and the
// players dialog.
//
// The players' folder may refuse every write (a read-only game folder): a player
// switch still completes in memory, the profile that could not be written is
// kept and read back if that player becomes current again in this run, and
// the failures are shown in one box once the switch is done.
#include <algorithm>
#include <cctype>

#include "app/ZumbrelGameForm.h"
#include "board/PlayerFiles.h"
#include "platform/Errors.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// Shows the failed writes of a handler when it is over, also when it stops
// at an error of its own (a damaged profile), so none waits for a later one.
class ReportWhenDone {
 public:
  explicit ReportWhenDone(TZumbrelGameForm& f) : f_(f) {}
  ~ReportWhenDone() { f_.ReportFailedWrites(); }
  ReportWhenDone(const ReportWhenDone&) = delete;
  ReportWhenDone& operator=(const ReportWhenDone&) = delete;

 private:
  TZumbrelGameForm& f_;
};

}  // namespace

void TZumbrelGameForm::ReportFailedWrites() {
  const std::string report = Files.TakeReport();
  if (!report.empty()) Backend.ShowError(report);
}

void TZumbrelGameForm::LoadRegister() {
  Players.Items.clear();
  Players.ItemIndex = -1;
  const std::string path = UserDir + "Players.dat";
  if (!platform::FileExists(path)) return;
  // A name that could reach outside the game folder never becomes a file name.
  Players.Items = ParseRegister(platform::ReadWholeFile(path));
  if (!Players.Items.empty()) Players.ItemIndex = 0;
}

void TZumbrelGameForm::SaveRegister() { Files.Write(UserDir + "Players.dat", EncodeRegister(Players.Items)); }

void TZumbrelGameForm::SetVolumeAll(int percent) {
  for (auto* p : {&StarSound, &ToolSound, &BombSound, &UnLockSound, &CrackSound, &ClickSound, &NoMatchSound,
                  &MatchSound, &AlarmSound, &TimeSound, &MainMenuMusic, &InGameMusic})
    (*p)->SetVolume(percent);
}

void TZumbrelGameForm::LoadProfile() {
  if (G.PlayerName.empty()) return;
  const std::string path = UserDir + G.PlayerName + "Profile.dat";
  // A profile that the folder refused is newer than any file of it.
  const std::string* unwritten = Files.Unwritten(path);
  if (unwritten || platform::FileExists(path)) {
    // What a short profile leaves out keeps the values in memory.
    ProfileData p{G.TrashCharge, G.BombCharge, G.TimeCharge, G.FireCharge, G.ShownScore,
                  G.Lives,       G.UnlockedPacks, G.CompletedPacks, G.FullScreen, 0};
    DecodeProfile(unwritten ? *unwritten : platform::ReadWholeFile(path), p);
    G.TrashCharge = p.TrashCharge, G.BombCharge = p.BombCharge, G.TimeCharge = p.TimeCharge,
    G.FireCharge = p.FireCharge;
    G.ShownScore = p.Score;
    ScoreTim.Tag = G.ShownScore;
    G.Lives = p.Lives;
    G.UnlockedPacks = p.UnlockedPacks, G.CompletedPacks = p.CompletedPacks;
    G.FullScreen = p.FullScreen;
    SetVolumeAll(p.Volume);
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
  const ProfileData p{G.TrashCharge, G.BombCharge, G.TimeCharge, G.FireCharge, ScoreTim.Tag,
                      G.Lives,       G.UnlockedPacks, G.CompletedPacks, G.FullScreen,
                      static_cast<uint8_t>(StarSound->Volume())};
  Files.Write(UserDir + G.PlayerName + "Profile.dat", EncodeProfile(p));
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
  const ReportWhenDone report(*this);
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
  const ReportWhenDone report(*this);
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
