// What the game holds of the records while it runs: the book of the players'
// folder (board/Records.h) and what the Best screen shows of it. One member
// of the form; nothing here is saved but the book, which goes to Records.dat
// whenever a win or a finished pack changed it.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "board/Records.h"
#include "platform/Picture.h"

struct RecordsState {
  // Read once at the start; empty when the file is missing or could not be
  // read (then the players' folder never writes over it in this run).
  RecordBook Book;
  // The Best screen: the pack and the table (timed or relaxed) it shows.
  uint16_t Pack = 1;
  PlayMode Mode = PlayMode::Timed;
  // The table's darkened panel, made from the menu background once.
  platform::Picture Panel;
  // The panel with the table written on it, made again only when what it
  // shows changes (the pack, the table, the book, the player), so that a
  // screen left standing costs a copy a frame.
  platform::Picture Table;
  std::tuple<uint16_t, PlayMode, uint64_t, std::string> TableMade{0, PlayMode::Timed, 0, ""};
};
