// The records a game leaves: the book read at the start, and what a won
// level and a finished pack add to it and to the player's progress.
//
//   ReadRecords ....... Records.dat once the players' folder is open; a
//                       damaged or unreadable file is said once and loses
//                       only records
//   KeepWin ........... the winning click: the level won in its mode, its
//                       time offered ("New best time!"), a finished pack
//                       and its score, the book handed to the writer
#include "app/ZumbrelGameForm.h"
#include "platform/I18n.h"

namespace {

constexpr uint8_t LastLevelIndex = 9;
// How long the bee tells of a new best time: longer than the level end
// lasts, so that it speaks to its end.
constexpr double NewBestCaptionMs = 2000;

}  // namespace

void TZumbrelGameForm::ReadRecords() {
  Records.Book = RecordBook{};
  std::optional<std::string> text;
  try {
    // An unreadable file throws, and the folder keeps it from being written
    // over: this run's records then stay in memory.
    text = Files.Read(RecordsFile);
  } catch (const platform::GameError& e) {
    Backend.ShowError(e.what());
    return;
  }
  if (!text) return;
  Records.Book = RecordBook::Decode(*text);
  if (Records.Book.Dropped() != 0)
    Backend.ShowError(platform::Fill(
        // TRANSLATORS: %s is the records file with its folder; said once at the start
        platform::Tr("Some records in \"%s\" were damaged and are lost. Everything else is kept, and the game "
                     "goes on."),
        {UserDir + RecordsFile}));
}

void TZumbrelGameForm::KeepWin() {
  if (G.PlayerName.empty() || G.LevelIndex > LastLevelIndex) return;
  const PlayMode mode = G.Untimed ? PlayMode::Relaxed : PlayMode::Timed;
  const uint16_t pack = G.CurrentPack;
  PackLevels& won = G.Settings.Levels[pack];
  (mode == PlayMode::Relaxed ? won.WonRelaxed : won.WonTimed) |= static_cast<uint16_t>(1u << G.LevelIndex);

  bool changed = false;
  const RecordOffer time =
      G.LevelTimeKnown ? Records.Book.OfferTime(mode, pack, G.LevelIndex, G.LevelPlayMs, G.PlayerName) : RecordOffer{};
  changed |= time.PlayerBest;
  // A first win sets its record silently: there was nothing to beat.
  if (time.Improved) SetCaption(platform::Tr("New best time!"), FormatPlayTime(G.LevelPlayMs), NewBestCaptionMs);

  if (G.LevelIndex == LastLevelIndex) {
    // The pack is finished: relaxed when any level of its run was. Without
    // a list of the packs finished timed, the profile's completed packs are
    // that list (there was no other way to finish one); it is made before
    // this pack joins them, so a relaxed finish never counts as timed.
    if (G.PackRelaxed) {
      G.Settings.DoneTimed = G.Settings.DoneTimed.value_or(G.CompletedPacks);
      G.Settings.DoneRelaxed |= pack;
    } else {
      G.Settings.DoneTimed = static_cast<uint16_t>(G.Settings.DoneTimed.value_or(G.CompletedPacks) | pack);
    }
    // A run known from its first level has a score of its own.
    if (G.PackWhole) {
      const int64_t points = int64_t{G.PackPoints} + G.Score - G.LevelStartScore;
      if (points >= 0 && points <= INT32_MAX)
        changed |= Records.Book
                       .OfferScore(G.PackRelaxed ? PlayMode::Relaxed : PlayMode::Timed, pack,
                                   static_cast<int32_t>(points), G.PlayerName)
                       .PlayerBest;
    }
  }
  // Written with the profile that the same click keeps, so a failure of
  // either shows in one box.
  if (changed) Files.Write(RecordsFile, Records.Book.Encode(), platform::PlayersFolder::Failure::Retry);
}
