// The players' own levels in the players' folder, and their records:
//
//   folders ........... "My levels/NAME/" and "Levels from friends/NAME/":
//                       each player's own, so that another player of the
//                       same folder enters the code to get a level too
//   ListOwnLevels ..... the files of one of them, each read and checked
//   SaveMyLevel,
//   AddFriendLevel,
//   RemoveOwnLevel .... through the players' folder's writer, its failures
//                       said and nothing lost (a failed write is kept in
//                       memory and written again, as a profile is)
//   OpenSharedLevel ... a level from outside: kept with the friends' levels,
//                       then played
//   KeepSideWin ....... the winning click of any level outside the packs:
//                       its best time and points, kept by the level itself
//   BackToOwnLevels ... the end of a level played from the screen
#include <set>

#include "app/ZumbrelGameForm.h"
#include "board/PlayerFiles.h"
#include "board/Records.h"
#include "platform/I18n.h"

namespace {

constexpr const char* MineFolder = "My levels";
constexpr const char* FriendsFolder = "Levels from friends";
// As long as the bee tells of a new best time at the winning click (the
// level end), and again back on the list.
constexpr double WinCaptionMs = 2000;

// A name the game itself could have given a level file: one name inside
// the folder, never a path, a hidden file or a temporary file.
bool PlainLevelName(const std::string& name) {
  const std::string ext = LevelFileExtension;
  if (name.size() <= ext.size() || name.size() > 255 || !name.ends_with(ext) || name.front() == '.') return false;
  for (unsigned char c : name)
    if (c == '/' || c < 32 || c == 127) return false;
  return true;
}

// The player's folder of levels, relative to the players' folder; "" when
// there is no player to keep them for.
std::string FolderOf(const TZumbrelGameForm& f, bool friends) {
  if (!ValidPlayerName(f.G.PlayerName)) return "";
  return std::string(friends ? FriendsFolder : MineFolder) + "/" + f.G.PlayerName;
}

// The names in a folder of levels; a folder that cannot be listed is said,
// and gives none.
std::optional<std::vector<std::string>> NamesIn(TZumbrelGameForm& f, const std::string& folder) {
  try {
    return f.Files.List(folder);
  } catch (const platform::GameError& e) {
    f.Backend.ShowError(e.what());
    return std::nullopt;
  }
}

// A free name for a level's title in a folder listed as `names`. A folder
// of more files than a listing gives is asked name by name, so that no file
// is ever written over.
std::string FreeName(TZumbrelGameForm& f, const std::string& folder, const std::vector<std::string>& names,
                     const std::string& title) {
  const std::set<std::string> listed(names.begin(), names.end());
  return LevelFileNameFor(title, [&](const std::string& name) {
    return listed.count(name) != 0 ||
           (listed.size() >= platform::FolderFiles::ListMax && f.Files.Exists(folder + "/" + name));
  });
}

}  // namespace

std::vector<OwnLevelEntry> TZumbrelGameForm::ListOwnLevels(bool friends) {
  std::vector<OwnLevelEntry> entries;
  const std::string folder = FolderOf(*this, friends);
  if (folder.empty()) return entries;
  const std::optional<std::vector<std::string>> names = NamesIn(*this, folder);
  if (!names) return entries;
  for (const std::string& name : *names) {
    if (!PlainLevelName(name)) continue;
    OwnLevelEntry entry;
    entry.FileName = name;
    const std::string path = folder + "/" + name;
    try {
      // A file far larger than any level is refused unread.
      const std::optional<std::string> bytes = Files.Read(path, MaxLevelFileBytes);
      if (!bytes) continue;  // gone since the folder was listed
      // Named as the list shows it: the reason must fit under the list.
      LevelRead read = ReadLevelFile(*bytes, name);
      if (read.Level) {
        entry.Key = LevelRecordKey(LevelFileBytes(read.Level->Level));
        entry.Level = std::move(read.Level);
      } else {
        entry.Error = read.Error;
      }
    } catch (const platform::GameError& e) {
      // A link out of the folder, a pipe, a file that cannot be read: listed
      // as damaged, with the reason, so that it can be deleted.
      entry.Error = e.what();
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool TZumbrelGameForm::SaveMyLevel(const CustomLevel& level, std::string& fileName) {
  const std::string folder = FolderOf(*this, false);
  if (folder.empty()) return false;
  // A new level needs the folder's names for its own: a folder that cannot
  // be listed keeps it out (the editor still has it).
  if (!PlainLevelName(fileName)) {
    const std::optional<std::vector<std::string>> names = NamesIn(*this, folder);
    if (!names) return false;
    try {
      fileName = FreeName(*this, folder, *names, level.Title);
    } catch (const platform::GameError& e) {
      Backend.ShowError(e.what());
      return false;
    }
  }
  // A write point as any other: what failed before goes again first.
  Files.RetryFailed();
  const bool written =
      Files.WriteAndWait(folder + "/" + fileName, CustomLevelFileBytes(level), platform::PlayersFolder::Failure::Retry);
  ReportFailedWrites();
  return written;
}

void TZumbrelGameForm::RemoveOwnLevel(bool friends, const std::string& fileName) {
  const std::string folder = FolderOf(*this, friends);
  if (folder.empty() || !PlainLevelName(fileName)) return;
  Files.Remove(folder + "/" + fileName);
  ReportFailedWrites();
}

bool TZumbrelGameForm::AddFriendLevel(const CustomLevel& level) {
  const std::string folder = FolderOf(*this, true);
  if (folder.empty()) return false;
  // A folder that cannot be listed could hold the level already.
  const std::optional<std::vector<std::string>> names = NamesIn(*this, folder);
  if (!names) return false;
  // The same board is the same level, whatever its title says.
  const std::string bytes = LevelFileBytes(level.Level);
  for (const OwnLevelEntry& entry : ListOwnLevels(true))
    if (entry.Level && LevelFileBytes(entry.Level->Level) == bytes) {
      Own.SelectName = entry.FileName;
      return true;
    }
  std::string name;
  try {
    name = FreeName(*this, folder, *names, level.Title);
  } catch (const platform::GameError& e) {
    Backend.ShowError(e.what());
    return false;
  }
  Files.RetryFailed();
  const bool written =
      Files.WriteAndWait(folder + "/" + name, CustomLevelFileBytes(level), platform::PlayersFolder::Failure::Retry);
  ReportFailedWrites();
  // Also when the write failed: the level is kept in memory, and listed.
  Own.SelectName = name;
  return written;
}

void TZumbrelGameForm::OpenSharedLevel(const CustomLevel& level) {
  // Without a player (the very first start) there is nowhere to keep it;
  // it is played all the same.
  if (!FolderOf(*this, true).empty()) AddFriendLevel(level);
  Own.Friends = true;
  PlaySideLevel(level.Level, level.Title, SideOrigin::Shared);
}

void TZumbrelGameForm::KeepSideWin() {
  Own.LastWinImproved = false;
  if (!ValidPlayerName(G.PlayerName) || !G.LevelTimeKnown) return;
  const PlayMode mode = G.Untimed ? PlayMode::Relaxed : PlayMode::Timed;
  const RecordBook::OwnOffer offer =
      Records.Book.OfferOwnWin(mode, LevelRecordKey(LevelFileBytes(Side.Level)), std::max<uint32_t>(1, G.LevelPlayMs),
                               std::max<int32_t>(0, G.Score), G.PlayerName);
  Own.LastWinImproved = offer.Time.Improved;
  // A first win sets its record silently, as a pack's level does.
  if (offer.Time.Improved) SetCaption(platform::Tr("New best time!"), FormatPlayTime(G.LevelPlayMs), WinCaptionMs);
  // Written with the profile that the same click keeps.
  if (offer.Time.PlayerBest || offer.Points.PlayerBest)
    Files.Write(RecordsFile, Records.Book.Encode(), platform::PlayersFolder::Failure::Retry);
}

void TZumbrelGameForm::BackToOwnLevels(bool friends) {
  ShowOwnLevels(friends);
  if (!Side.LastOutcome) return;
  const std::string time = FormatPlayTime(Side.LastPlayMs);
  // Said once, here.
  const LevelOutcome outcome = *Side.LastOutcome;
  Side.LastOutcome.reset();
  switch (outcome) {
    case LevelOutcome::Won:
      if (Own.LastWinImproved)
        SetCaption(platform::Tr("New best time!"), time, WinCaptionMs);
      else
        // TRANSLATORS: the bee back on the own levels after a win; the second line is the time (1:23.4)
        SetCaption(platform::Tr("Level won in"), time, WinCaptionMs);
      break;
    case LevelOutcome::Lost:
      // TRANSLATORS: the bee back on the own levels after a level was lost; each line at most 130 px
      SetCaption(platform::Tr("Not won"), platform::Tr("this time"), WinCaptionMs);
      break;
    default:
      break;  // left through the menu: the list says hello as always
  }
}
