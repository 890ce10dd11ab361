// Where the game finds its data and where it keeps its players.
//
// A game run from its build folder (./play) or unpacked into a folder of its
// own keeps everything beside the executable, as it always has. An installed
// game reads its data from the installation's share folder, never writes
// there, and keeps the register, the profiles and the saved games in the
// user's data folder ($XDG_DATA_HOME/zumbrel/, by default
// ~/.local/share/zumbrel/). Every folder here ends with '/'.
#pragma once
#include <string>
#include <vector>

// The folder of the running executable.
std::string ExecutableDir();

// The two folders the game works with: Data for pictures, sounds, cursors,
// animations and levels; User for Players.dat, the profiles and the saved
// games. Both are the same folder for a game that keeps everything together.
struct GameFolders {
  std::string Data;
  std::string User;
  // What the player must be told at the start about the players' folder
  // (it cannot be written now, or its players were carried over to the
  // user's folder), or "".
  std::string Notice;
};

// A file that every data folder holds; a folder without it holds no data.
inline constexpr const char* DataMarkerFile = "CellD.bmp";

// The installation's data folder relative to the executable's folder
// (e.g. "../share/zumbrel/") and its absolute fallback.
std::string InstalledDataRelative();
std::string InstalledDataAbsolute();

// The folders that may hold the data, in the order they are tried: the
// executable's folder, then the installed places.
std::vector<std::string> DataDirCandidates(const std::string& exeDir);
// The first candidate that holds the data; when none does, the first one,
// so that the start-up error names the file missing beside the executable.
std::string FindDataDir(const std::vector<std::string>& candidates);

// True when a file can be created in dir (checked by creating and removing
// one: access() says yes to root on a read-only mount).
bool FolderWritable(const std::string& dir);
// The same check: 0 when a file could be created, else the errno of the try.
int FolderWriteError(const std::string& dir);

// The user's folder for the game: $XDG_DATA_HOME/zumbrel/ when XDG_DATA_HOME
// is an absolute path, otherwise $HOME/.local/share/zumbrel/ (the password
// database's home when HOME is unset or relative). Empty when no home is
// known. Nothing is created.
std::string XdgUserDir();

// Makes dir and its missing parents, new ones with mode 0700; true when dir
// is a folder afterwards.
bool MakeUserFolder(const std::string& dir);

// The one place that decides both folders. The user's folder is the data
// folder when the data lie beside the executable and that folder can be
// written; otherwise the XDG folder, made if create is set (--help only
// looks, and names the folder a start would really use). When even that
// cannot be made, the data folder: its write errors then tell the player
// what is wrong.
//
// A game folder that already holds players (a Players.dat) is where they
// are: a write that fails there for want of room (no space, no free inode,
// a quota) is a write error to report and retry, not a reason to begin
// another set of players elsewhere. Only a folder the player may not write
// (no permission, a read-only mount) sends them to the XDG folder, and then
// their files are copied there once, when it holds no players yet, so that
// the player finds their progress; Notice says what happened.
GameFolders LocateGameFolders(const std::string& exeDir, bool create = true);

// Copies the players' files of `from` (the register, and the profile and
// saved games of each player it names) into `to`, the register last so that
// a copy cut short is made again next time. Returns the files that could
// not be copied, with why, one a line ("" when all were).
std::string CopyPlayers(const std::string& from, const std::string& to);
