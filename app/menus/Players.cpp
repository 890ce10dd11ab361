// The players register (Players.dat), the per-player profiles and the
// players dialog.
//
// The players' folder may refuse every write (a read-only game folder): a player
// switch still completes in memory, the profile that could not be written is
// kept and read back if that player becomes current again in this run, and
// the failures are shown in one box once the switch is done.
#include <algorithm>

#include "app/ZumbrelGameForm.h"
#include "board/PlayerFiles.h"
#include "board/SavedGameFile.h"
#include "platform/Controls.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

namespace {

// Names are told apart without regard to case, with the name field's own
// upper case (so "émile" kept from an older register is "ÉMILE" typed now).
// Names in another Unicode form (a letter and its accent apart) are other
// names: the name field always writes letters whole, and such a name keeps
// its own files, so nothing of either player is mixed or lost.
bool SameName(const std::string& a, const std::string& b) { return platform::UpperCased(a) == platform::UpperCased(b); }

// The profile as the game holds it: the true score, the volume of StarSound
// (the effects' volume: an older game reads it as the one volume).
ProfileData CurrentProfile(const TZumbrelGameForm& f) {
  const GameState& g = f.G;
  // While a level outside the packs plays, the player's own stand aside.
  if (f.Side.Active()) {
    const SidePlay& s = f.Side;
    return ProfileData{
        s.TrashCharge, s.BombCharge,    s.TimeCharge,     s.FireCharge, s.Score,
        s.Lives,       g.UnlockedPacks, g.CompletedPacks, g.FullScreen, static_cast<uint8_t>(f.EffectsVolume())};
  }
  return ProfileData{
      g.TrashCharge, g.BombCharge,    g.TimeCharge,     g.FireCharge, g.Score,
      g.Lives,       g.UnlockedPacks, g.CompletedPacks, g.FullScreen, static_cast<uint8_t>(f.EffectsVolume())};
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
  // On the real backend a write still under way is shown by PollWrites once
  // the writer has caught up, so that a change's failures share one box.
  if (WaitForWrites)
    Files.Settle();
  else if (!Files.Idle())
    return;
  const std::string report = Files.TakeReport();
  if (!report.empty()) Backend.ShowError(report);
}

void TZumbrelGameForm::PollWrites() {
  const bool handedOver = Files.Tick(Backend.TickCount());
  // Waiting at the report points leaves nothing to report here but the
  // settings just handed over.
  if (handedOver || !WaitForWrites) ReportFailedWrites();
}

void TZumbrelGameForm::WriteSettings() {
  if (G.PlayerName.empty()) return;
  const uint32_t now = Backend.TickCount();
  Files.WriteWhenQuiet(ProfileFileName(), EncodeProfile(CurrentProfile(*this)), now);
  Files.ReportAlongWith(SettingsFileName(), ProfileFileName());
  Files.WriteWhenQuiet(SettingsFileName(), EncodeSettingsNow(), now);
}

std::string TZumbrelGameForm::EncodeSettingsNow() {
  // The volumes live in the sound players, as the one volume always has.
  G.Settings.MusicVolume = static_cast<uint8_t>(MusicVolume());
  G.Settings.EffectsVolume = static_cast<uint8_t>(EffectsVolume());
  return EncodeSettings(G.Settings);
}

void TZumbrelGameForm::LoadRegister() {
  Players.Items.clear();
  Players.ItemIndex = -1;
  // A register that exists but cannot be read throws here, and Files keeps
  // it from being written over in this run.
  const std::optional<std::string> text = Files.Read(RegisterFile);
  if (!text) return;
  // A name that could reach outside the game folder, or whose files the
  // folder could not hold, never becomes a file name.
  for (std::string& name : ParseRegister(*text))
    if (NameFitsFolder(name)) Players.Items.push_back(std::move(name));
  if (!Players.Items.empty()) Players.ItemIndex = 0;
}

void TZumbrelGameForm::SaveRegister() {
  Files.RetryFailed();
  Files.Write(RegisterFile, EncodeRegister(Players.Items), platform::PlayersFolder::Failure::Retry);
}

bool TZumbrelGameForm::NameFitsFolder(const std::string& name) const {
  // Asked of the folder's file system: the longest name the game makes from
  // a player's name, with the temporary file's ending of a safe write.
  return LongestFileNameFor(name) + platform::TempSuffixMax <= platform::NameMax(UserDir);
}

void TZumbrelGameForm::SetVolumeAll(int percent) {
  SetMusicVolume(percent);
  SetEffectsVolume(percent);
}

void TZumbrelGameForm::SetMusicVolume(int percent) {
  for (auto* p : {&MainMenuMusic, &InGameMusic}) (*p)->SetVolume(percent);
}

void TZumbrelGameForm::SetEffectsVolume(int percent) {
  for (auto* p : {&StarSound, &ToolSound, &BombSound, &UnLockSound, &CrackSound, &ClickSound, &NoMatchSound,
                  &MatchSound, &AlarmSound, &TimeSound})
    (*p)->SetVolume(percent);
}

int TZumbrelGameForm::MusicVolume() const { return MainMenuMusic->Volume(); }
int TZumbrelGameForm::EffectsVolume() const { return StarSound->Volume(); }

TZumbrelGameForm::PlayerFiles TZumbrelGameForm::ReadPlayer(const std::string& name) {
  PlayerFiles files;
  files.Profile = ReadProfile(name);  // a profile that cannot be read stops the switch
  // The settings never do: a settings file that cannot be read leaves the
  // defaults (and is not written over in this run); a damaged line takes
  // its default.
  try {
    if (const std::optional<std::string> text = Files.Read(SettingsFile(name))) {
      files.Settings = DecodeSettings(*text);
      files.SettingsFound = true;
    }
  } catch (const platform::GameError& e) {
    files.SettingsError = e.what();
  }
  // A player from before the settings file, half-way through a pack: its
  // levels are played in order, so those before the saved game's were won
  // (against the clock, the only way there was).
  if (files.Profile && !files.SettingsFound && files.SettingsError.empty())
    for (unsigned bit = 0; bit < 10; ++bit) {
      const auto pack = static_cast<uint16_t>(1u << bit);
      try {
        const std::optional<std::string> saved = Files.Read(SavedGameName(name, pack));
        if (saved && !saved->empty() && static_cast<uint8_t>((*saved)[0]) < 10)
          files.Settings.Levels[pack].WonTimed |= static_cast<uint16_t>((1u << static_cast<uint8_t>((*saved)[0])) - 1);
      } catch (const platform::GameError&) {
        // Said when the pack is chosen; here it only tells nothing.
      }
    }
  return files;
}

void TZumbrelGameForm::ApplyPlayer(const PlayerFiles& files) {
  ApplyProfile(files.Profile);
  G.Settings = files.Settings;
  PlayerSettings& s = G.Settings;
  if (files.Profile) {
    // An older game that changed the one volume since wrote only the
    // profile: its volume then stands for both.
    const uint8_t volume = std::min<uint8_t>(files.Profile->Volume, 100);
    if (s.EffectsVolume && *s.EffectsVolume != volume) s.MusicVolume = s.EffectsVolume = volume;
    CompleteFromProfile(s, volume, G.CompletedPacks);
  } else {
    // A new player takes the volumes over as they are.
    if (!s.MusicVolume) s.MusicVolume = static_cast<uint8_t>(MusicVolume());
    if (!s.EffectsVolume) s.EffectsVolume = static_cast<uint8_t>(EffectsVolume());
    CompleteFromProfile(s, *s.EffectsVolume, G.CompletedPacks);
  }
  SetMusicVolume(*s.MusicVolume);
  SetEffectsVolume(*s.EffectsVolume);
  ApplyReducedMotion();
  if (!files.SettingsError.empty()) Backend.ShowError(files.SettingsError);
}

std::optional<ProfileData> TZumbrelGameForm::ReadProfile(const std::string& name) {
  // A profile still being written, or one the folder refused, is newer than
  // any file of it: Files gives those data first.
  const std::optional<std::string> bytes = Files.Read(ProfileFile(name));
  if (!bytes) return std::nullopt;
  // What a short profile leaves out keeps the values in memory.
  ProfileData p{G.TrashCharge, G.BombCharge,    G.TimeCharge,     G.FireCharge, G.ShownScore,
                G.Lives,       G.UnlockedPacks, G.CompletedPacks, G.FullScreen, 0};
  DecodeProfile(*bytes, p);
  return p;
}

void TZumbrelGameForm::ApplyProfile(const std::optional<ProfileData>& profile) {
  if (profile) {
    const ProfileData& p = *profile;
    G.TrashCharge = p.TrashCharge, G.BombCharge = p.BombCharge, G.TimeCharge = p.TimeCharge,
    G.FireCharge = p.FireCharge;
    G.ShownScore = p.Score;
    G.Score = G.ShownScore;
    G.Lives = p.Lives;
    G.UnlockedPacks = p.UnlockedPacks, G.CompletedPacks = p.CompletedPacks;
    G.FullScreen = p.FullScreen;
    SetVolumeAll(p.Volume);
    ApplyFullScreen();
  } else {
    G.TrashCharge = G.BombCharge = G.TimeCharge = G.FireCharge = 0;
    G.ShownScore = 0;
    G.Score = 0;
    G.Lives = 3;
    G.UnlockedPacks = 15;
    G.CompletedPacks = 0;
  }
  DrawToolBar();
}

void TZumbrelGameForm::LoadProfile() {
  if (G.PlayerName.empty()) return;
  ApplyPlayer(ReadPlayer(G.PlayerName));
}

void TZumbrelGameForm::SaveProfile() {
  if (G.PlayerName.empty()) return;
  G.ShownScore = G.Score;
  WriteProfile();
}

void TZumbrelGameForm::WriteProfile() {
  // Every write point also tries again what failed before (a disk that was
  // full may have room again).
  Files.RetryFailed();
  if (G.PlayerName.empty()) return;
  // The settings go with it: a change of them still waiting for its quiet
  // time is written here.
  Files.Write(ProfileFileName(), EncodeProfile(CurrentProfile(*this)), platform::PlayersFolder::Failure::Retry);
  Files.ReportAlongWith(SettingsFileName(), ProfileFileName());
  Files.Write(SettingsFileName(), EncodeSettingsNow(), platform::PlayersFolder::Failure::Retry);
}

void TZumbrelGameForm::WriteProgress() {
  WriteProfile();
  ReportFailedWrites();
}

namespace {

// The player chosen in the dialog becomes current only once that player's
// profile has been read. One that cannot be read (another account's file, a
// damaged disk) is said in the error box and changes nothing: the current
// player stays, the register keeps its order, the dialog stays open for
// another choice, and that profile is never written over.
bool SwitchPlayer(TZumbrelGameForm& f, const std::string& name) {
  // The current player chosen again is saved and read back.
  const bool same = SameName(name, f.G.PlayerName);
  if (same) f.SaveProfile();
  TZumbrelGameForm::PlayerFiles files;
  try {
    files = f.ReadPlayer(name);
  } catch (const platform::GameError& e) {
    f.Backend.ShowError(e.what());
    if (same) return true;  // still current, with the game as it is in memory
    f.SetCaption(platform::Tr("Cannot read"), platform::Tr("that player"), 2000);
    f.NoMatchSound->Play();
    return false;
  }
  if (!same) {
    f.SaveProfile();  // the player who was current until now
    // A level open in the editor is no file of the new player's: it stays
    // open, to be saved as a new one of theirs.
    if (f.Editor.Open) {
      f.Editor.FileName.clear();
      f.Editor.Changed = true;
    }
  }
  f.G.PlayerName = name;
  f.ApplyPlayer(files);
  return true;
}

void CloseDialog(TZumbrelGameForm& f) {
  f.SaveRegister();
  f.Players.ItemIndex = 0;
  f.Players.Visible = f.PlayerNameE.Visible = f.AddBtn.Visible = false;
  f.G.DialogMove = -1;
  f.SetCaption(platform::Tr("Hello"), "", f.G.CaptionTime);
}

}  // namespace

void TZumbrelGameForm::AddBtnClick() {
  const std::string name = PlayerNameE.Text;
  if (!ValidPlayerName(name) || !NameFitsFolder(name)) {
    // Say why nothing happens; the dialog stays open.
    SetCaption(platform::Tr("Not a"), platform::Tr("good name"), 1500);
    NoMatchSound->Play();
    return;
  }
  const ReportWhenDone report(*this);
  auto& items = Players.Items;
  // A name already in the register, in any case, is that player: their
  // entry and their files, spelled as they were.
  auto it = std::find_if(items.begin(), items.end(), [&](const std::string& n) { return SameName(n, name); });
  if (!SwitchPlayer(*this, it == items.end() ? name : *it)) return;
  if (it == items.end()) it = items.insert(items.end(), name);
  std::rotate(items.begin(), it, it + 1);
  CloseDialog(*this);
}

void TZumbrelGameForm::PlayersClick() {
  auto& items = Players.Items;
  if (Players.ItemIndex < 0 || Players.ItemIndex >= static_cast<int>(items.size())) return;
  const ReportWhenDone report(*this);
  const int chosen = Players.ItemIndex;
  if (!SwitchPlayer(*this, items[static_cast<size_t>(chosen)])) return;
  std::rotate(items.begin(), items.begin() + chosen, items.begin() + chosen + 1);
  CloseDialog(*this);
}
