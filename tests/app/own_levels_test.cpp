// The players' own levels: their folders (listing, folders made by a write,
// never through a link), files that are damaged or cannot be read, a write
// that fails and is not lost, the friends' levels kept once per board, and
// the own levels screen by the keys, the pad and the mouse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "board/LevelCode.h"
#include "platform/Errors.h"
#include "platform/FolderFiles.h"
#include "platform/MemoryFolder.h"

namespace {

using platform::FolderFiles;
using Names = std::vector<std::string>;

// A level that can be played, told apart from the others by a dark cell at
// `n` (0 .. 134).
CustomLevel MakeLevel(const std::string& title, int n = 0, bool proven = false) {
  std::string codes = OpenLevelCodes();
  codes[static_cast<size_t>(n)] = '2';
  CustomLevel level{LevelOf(codes, LevelSpec{.Seconds = 60}), title, std::nullopt};
  if (proven) level.Proof = LevelProof{9, 10, 42000};
  return level;
}

// `prefix` and i in at least `digits` digits ("f007").
std::string Numbered(const std::string& prefix, int i, int digits) {
  std::string n = std::to_string(i);
  std::string out = prefix;
  out.append(static_cast<size_t>(std::max(0, digits - static_cast<int>(n.size()))), '0');
  out.append(n);
  return out;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::GameError& e) {
    return e.what();
  }
  return "(none)";
}

// --- the folders --------------------------------------------------------------------

// A disk folder of its own and a folder in memory, set up alike.
struct TwoFolders {
  fs::path Root = fs::temp_directory_path() / ("zumbrel-levels-" + std::to_string(::getpid()));
  std::shared_ptr<platform::MemoryFolder> Memory = std::make_shared<platform::MemoryFolder>();
  std::unique_ptr<platform::DiskFolder> Disk;

  TwoFolders() {
    fs::remove_all(Root);
    fs::create_directories(Root);
    Disk = std::make_unique<platform::DiskFolder>(Root.string() + "/");
  }
  ~TwoFolders() { fs::remove_all(Root); }
  void Folder(const std::string& name) {
    fs::create_directories(Root / name);
    Memory->PutFolder(name);
  }
  void File(const std::string& name) {
    std::ofstream(Root / name) << "x";
    Memory->Put(name, "x");
  }
  void Link(const std::string& name, const std::string& target) {
    fs::create_symlink(target, Root / name);
    Memory->PutLink(name, target);
  }
  void Pipe(const std::string& name) {
    ::mkfifo((Root / name).c_str(), 0600);
    Memory->PutOther(name);
  }
};

TEST(LevelFolders, ListGivesTheRegularFilesByNameAndNoMoreThanItsBound) {
  TwoFolders t;
  t.Folder("L");
  t.Folder("L/sub");
  for (const char* name : {"L/b.zlevel", "L/a.zlevel", "L/.hidden", "L/sub/c.zlevel", "plain"}) t.File(name);
  t.Link("L/link.zlevel", "a.zlevel");
  t.Link("linked", "L");
  t.Pipe("L/pipe.zlevel");
  t.Folder("many");
  for (int i = 509; i >= 0; --i) t.File(Numbered("many/f", i, 3));
  Names first500;
  for (int i = 0; i < 500; ++i) first500.push_back(Numbered("f", i, 3));

  const struct {
    const char* folder;
    int err;
    Names names;
  } cases[] = {
      {"L", 0, {"a.zlevel", "b.zlevel"}},  // no hidden file, folder, link or pipe
      {"L/sub", 0, {"c.zlevel"}},
      {"none", 0, {}},  // not made yet: nothing in it
      {"none/deeper", 0, {}},
      {"plain", ENOTDIR, {}},
      {"linked", -1, {}},  // a link at the folder is not followed (ELOOP, or ENOTDIR on a disk)
      {"L/../L", EINVAL, {}},
      {"many", 0, first500},
  };
  for (FolderFiles* folder : {static_cast<FolderFiles*>(t.Disk.get()), static_cast<FolderFiles*>(t.Memory.get())}) {
    for (const auto& c : cases) {
      // The memory folder has no "..": only the disk is asked.
      if (c.err == EINVAL && folder == t.Memory.get()) continue;
      SCOPED_TRACE(std::string(folder == t.Disk.get() ? "disk: " : "memory: ") + c.folder);
      Names names{"stale"};
      const int err = folder->List(c.folder, names);
      if (c.err < 0)
        EXPECT_NE(err, 0);
      else
        EXPECT_EQ(err, c.err);
      EXPECT_EQ(names, c.err ? Names{} : c.names);
    }
  }
  // The rules of a player's file: a link inside the folder is followed to
  // a folder that can be listed, one out of it is refused.
  EXPECT_EQ(platform::ListChecked(*t.Disk, "linked"), (Names{"a.zlevel", "b.zlevel"}));
  t.Link("out", "/tmp");
  EXPECT_EQ(ErrorOf([&] { platform::ListChecked(*t.Disk, "out"); }),
            "Cannot open file \"" + t.Root.string() + "/out\". It is a link that leads out of the players' folder.");
}

TEST(LevelFolders, AWriteMakesItsFoldersForTheUserAloneAndNeverThroughALink) {
  TwoFolders t;
  const std::string root = t.Root.string() + "/";
  // A file in a folder not made yet is no file yet, and no error.
  EXPECT_EQ(platform::ReadChecked(*t.Disk, "My levels/ANN/x.zlevel"), std::nullopt);
  platform::WriteChecked(*t.Disk, "My levels/ANN/x.zlevel", "level");
  EXPECT_EQ(platform::ReadChecked(*t.Disk, "My levels/ANN/x.zlevel"), "level");
  struct stat st {};
  ASSERT_EQ(::stat((t.Root / "My levels").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the user may look inside";
  platform::WriteChecked(*t.Memory, "My levels/ANN/x.zlevel", "level");
  EXPECT_EQ(t.Memory->KindAt("My levels/ANN"), FolderFiles::Kind::Folder);
  EXPECT_EQ(t.Memory->Get("My levels/ANN/x.zlevel"), "level");

  // A link that leads out of the folder is refused, and nothing is made
  // where it leads; swapped in after the check, the write fails on it.
  const fs::path outside = t.Root.string() + "-outside";
  fs::create_directories(outside);
  t.Link("Levels from friends", outside.string());
  EXPECT_EQ(ErrorOf([&] { platform::WriteChecked(*t.Disk, "Levels from friends/ANN/y.zlevel", "level"); }),
            "Cannot open file \"" + root +
                "Levels from friends/ANN/y.zlevel\". It is a link that leads out of the players' folder.");
  EXPECT_NE(t.Disk->Write("Levels from friends/ANN/y.zlevel", "level"), 0);
  EXPECT_EQ(t.Memory->Write("Levels from friends/ANN/y.zlevel", "level"), ELOOP);
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);

  // A file far too large for a level is refused unread.
  std::ofstream(t.Root / "big") << std::string(100, 'x');
  EXPECT_EQ(ErrorOf([&] { platform::ReadChecked(*t.Disk, "big", 99); }),
            "Cannot open file \"" + root + "big\". File too large.");
  EXPECT_EQ(platform::ReadChecked(*t.Disk, "big", 100)->size(), 100u);
}

TEST(LevelFolders, TheGameSeesWhatItHandedOverBeforeTheDiskDoes) {
  auto memory = std::make_shared<platform::MemoryFolder>();
  memory->PutFolder("F");
  memory->Put("F/old", "1");
  memory->Put("F/gone", "2");
  platform::PlayersFolder files;
  files.Open(memory);
  memory->Hold();
  files.Write("F/new", "3");
  files.Remove("F/gone");
  files.Write("F/deeper/not-here", "4");
  EXPECT_EQ(files.List("F"), (Names{"new", "old"}));
  memory->Release();
  files.Settle();
  EXPECT_EQ(files.List("F"), (Names{"new", "old"}));
  // A failed write that is kept for another try stays in the list.
  memory->FailWrites(ENOSPC);
  EXPECT_FALSE(files.WriteAndWait("G/kept", "5", platform::PlayersFolder::Failure::Retry));
  EXPECT_EQ(files.List("G"), Names{"kept"});
  EXPECT_EQ(memory->KindAt("G"), FolderFiles::Kind::Missing);
  files.Close();
}

// --- the game's own levels ----------------------------------------------------------

class OwnLevels : public LockableFolderFixture {
 protected:
  void PutFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir_ / folder);
    std::ofstream(dir_ / folder / name, std::ios::binary) << bytes;
  }
  TZumbrelGameForm& Ann() {
    Put("Players.dat", "ANN\r\n");
    TZumbrelGameForm& f = Start();
    Run(100);
    return f;
  }
  TZumbrelGameForm& AnnOn(const std::shared_ptr<platform::MemoryFolder>& memory) {
    memory->Put("Players.dat", "ANN\r\n");
    form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), 1);
    form_->Files.Open(memory, platform::PlayersFolder::Writer::Inline);
    form_->FormCreate();
    return *form_;
  }
  static Names FilesOf(const std::vector<OwnLevelEntry>& entries) {
    Names names;
    for (const OwnLevelEntry& e : entries) names.push_back(e.FileName);
    return names;
  }
  void Key(int key) {
    form_->Form.KeyDown(key);
    form_->Form.KeyUp(key);
  }
  void Pad(platform::PadButton b) {
    form_->Form.PadButtonDown(b);
    form_->Form.PadButtonUp(b);
  }
  // The centre of a button, clicked.
  void Press(const platform::Button& b) { Click(b.Left + b.Width / 2, b.Top + b.Height / 2); }
  // The panel's row `i` on the page, clicked.
  void ClickRow(int i) { Click(300, 60 + 19 * i + 9); }
  size_t Errors() const { return backend_.Errors().size(); }
};

TEST_F(OwnLevels, DamagedFilesAreListedAsDamagedAndCanBeDeleted) {
  const CustomLevel good = MakeLevel("Good one", 1, true);
  PutFile("My levels/ANN", "good-one.zlevel", CustomLevelFileBytes(good));
  PutFile("My levels/ANN", "short.zlevel", std::string(10, '\x01'));
  PutFile("My levels/ANN", "huge.zlevel", CustomLevelFileBytes(good) + std::string(MaxLevelFileBytes, ' '));
  PutFile("My levels/ANN", "notes.txt", "no level");
  fs::create_symlink("good-one.zlevel", dir_ / "My levels/ANN/link.zlevel");
  ::mkfifo((dir_ / "My levels/ANN/pipe.zlevel").c_str(), 0600);
  TZumbrelGameForm& f = Ann();
  const std::vector<OwnLevelEntry> list = f.ListOwnLevels(false);
  ASSERT_EQ(FilesOf(list), (Names{"good-one.zlevel", "huge.zlevel", "short.zlevel"}));
  ASSERT_TRUE(list[0].Level);
  EXPECT_EQ(list[0].Level->Title, "Good one");
  EXPECT_EQ(list[0].Key, LevelRecordKey(LevelFileBytes(good.Level)));
  EXPECT_FALSE(list[1].Level);
  EXPECT_EQ(list[1].Error, "Cannot open file \"" + Dir() + "My levels/ANN/huge.zlevel\". File too large.");
  EXPECT_FALSE(list[2].Level);
  EXPECT_NE(list[2].Error.find("\"short.zlevel\""), std::string::npos) << list[2].Error;
  EXPECT_EQ(f.ListOwnLevels(true).size(), 0u) << "the friends' folder is not made yet";
  EXPECT_TRUE(backend_.Errors().empty());

  // On the screen: a damaged file cannot be played, edited or shared, only
  // deleted.
  f.ShowOwnLevels(false);
  ClickRow(2);
  ASSERT_EQ(f.Own.Selected, 2);
  EXPECT_FALSE(f.Own.PlayBtn.Enabled || f.Own.EditBtn.Enabled || f.Own.CodeBtn.Enabled);
  EXPECT_TRUE(f.Own.DeleteBtn.Enabled);
  Press(f.Own.DeleteBtn);
  Press(f.Own.DeleteBtn);
  EXPECT_FALSE(Has("My levels/ANN/short.zlevel"));
  EXPECT_EQ(FilesOf(f.Own.Entries), (Names{"good-one.zlevel", "huge.zlevel"}));
  EXPECT_EQ(f.Own.Selected, 1);
}

// Run as a player who may not read or write them: a file that cannot be
// read is listed as damaged with the reason; a level saved into a folder
// that cannot be written is said, kept in the list, and written once it can
// be; a folder that cannot be listed is said, lists nothing and takes no
// new level (it could hold it already).
TEST_F(OwnLevels, WhatCannotBeReadIsSaidAndWhatCannotBeWrittenIsNotLost) {
  PutFile("My levels/ANN", "mine.zlevel", CustomLevelFileBytes(MakeLevel("Mine", 1)));
  PutFile("Levels from friends/ANN", "open.zlevel", CustomLevelFileBytes(MakeLevel("Open", 2)));
  PutFile("Levels from friends/ANN", "secret.zlevel", CustomLevelFileBytes(MakeLevel("Secret", 3)));
  const fs::path mine = dir_ / "My levels/ANN", friends = dir_ / "Levels from friends/ANN",
                 secret = friends / "secret.zlevel";
  ASSERT_EQ(::chmod(mine.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  Put("Players.dat", "ANN\r\n");
  Lock();
  TZumbrelGameForm& f = Start();
  const std::vector<OwnLevelEntry> theirs = f.ListOwnLevels(true);
  ASSERT_EQ(FilesOf(theirs), (Names{"open.zlevel", "secret.zlevel"}));
  EXPECT_TRUE(theirs[0].Level);
  EXPECT_FALSE(theirs[1].Level);
  EXPECT_EQ(theirs[1].Error,
            "Cannot open file \"" + Dir() + "Levels from friends/ANN/secret.zlevel\". Permission denied.");
  EXPECT_TRUE(backend_.Errors().empty());

  const CustomLevel level = MakeLevel("New one", 4);
  std::string name;
  EXPECT_FALSE(f.SaveMyLevel(level, name));
  EXPECT_EQ(name, "new-one.zlevel");
  EXPECT_EQ(backend_.Errors(),
            Names{"Cannot open file \"" + Dir() + "My levels/ANN/new-one.zlevel\". Permission denied."});
  EXPECT_EQ(FilesOf(f.ListOwnLevels(false)), (Names{"mine.zlevel", "new-one.zlevel"}));

  Unlock();
  ASSERT_EQ(::chmod(friends.c_str(), 0300), 0);
  Lock();
  EXPECT_TRUE(f.ListOwnLevels(true).empty());
  EXPECT_FALSE(f.AddFriendLevel(MakeLevel("Another", 5)));
  const std::string unlisted = "Cannot open file \"" + Dir() + "Levels from friends/ANN/\". Permission denied.";
  ASSERT_EQ(Errors(), 3u);
  EXPECT_EQ(backend_.Errors()[1], unlisted);
  EXPECT_EQ(backend_.Errors()[2], unlisted);

  // The end's last try writes the level kept, now that the folder lets it.
  Unlock();
  for (const fs::path& p : {mine, friends}) ASSERT_EQ(::chmod(p.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  f.FormDestroy();
  EXPECT_EQ(Get("My levels/ANN/new-one.zlevel"), CustomLevelFileBytes(level));
  EXPECT_FALSE(Has("Levels from friends/ANN/another.zlevel"));
  EXPECT_EQ(Errors(), 3u);
}

TEST_F(OwnLevels, AFailedSaveIsSaidOnceKeptInTheListAndWrittenAtTheNextWrite) {
  auto memory = std::make_shared<platform::MemoryFolder>();
  TZumbrelGameForm& f = AnnOn(memory);
  memory->FailWrites(ENOSPC);
  CustomLevel level = MakeLevel("Full disk", 5);
  std::string name;
  EXPECT_FALSE(f.SaveMyLevel(level, name));
  ASSERT_EQ(backend_.Errors(),
            Names{"Cannot open file \"/players/My levels/ANN/full-disk.zlevel\". No space left on device."});
  EXPECT_EQ(FilesOf(f.ListOwnLevels(false)), Names{"full-disk.zlevel"}) << "listed from memory";
  // Saved again over the same file: still failing, not said again.
  level.Title = "Full disk, changed";
  EXPECT_FALSE(f.SaveMyLevel(level, name));
  EXPECT_EQ(name, "full-disk.zlevel");
  EXPECT_EQ(Errors(), 1u);
  ASSERT_TRUE(f.ListOwnLevels(false).front().Level);
  EXPECT_EQ(f.ListOwnLevels(false).front().Level->Title, "Full disk, changed");
  // The disk has room again: the next save writes both.
  memory->FailWrites(0);
  std::string second;
  EXPECT_TRUE(f.SaveMyLevel(MakeLevel("Second", 6), second));
  EXPECT_EQ(memory->Get("My levels/ANN/full-disk.zlevel"), CustomLevelFileBytes(level));
  EXPECT_EQ(second, "second.zlevel");
  EXPECT_EQ(Errors(), 1u);
  // A name from outside is never a path: it is taken as a new level.
  std::string hostile = "../../Players.dat";
  EXPECT_TRUE(f.SaveMyLevel(MakeLevel("Second", 7), hostile));
  EXPECT_EQ(hostile, "second-2.zlevel");
  EXPECT_EQ(memory->Get("Players.dat"), "ANN\r\n");
}

TEST_F(OwnLevels, AFriendsLevelIsKeptOnceByItsBoardAndASharedOneIsPlayedFromThere) {
  TZumbrelGameForm& f = Ann();
  EXPECT_TRUE(f.AddFriendLevel(MakeLevel("Bees", 1)));
  EXPECT_EQ(f.Own.SelectName, "bees.zlevel");
  // The same board under another title is the same level: chosen, not added.
  f.Own.SelectName.clear();
  EXPECT_TRUE(f.AddFriendLevel(MakeLevel("Wasps", 1)));
  EXPECT_EQ(f.Own.SelectName, "bees.zlevel");
  EXPECT_TRUE(f.AddFriendLevel(MakeLevel("Bees", 2)));
  EXPECT_EQ(FilesOf(f.ListOwnLevels(true)), (Names{"bees-2.zlevel", "bees.zlevel"}));
  EXPECT_TRUE(f.ListOwnLevels(false).empty());

  // A level from outside joins them and is played; its end comes back to
  // the friends' tab with it chosen, and the player's own score is theirs.
  f.G.Score = f.G.ShownScore = 777;
  f.OpenSharedLevel(MakeLevel("From afar", 3));
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.Side.Origin, SideOrigin::Shared);
  EXPECT_EQ(f.G.Score, 0);
  f.EndSideLevel(true);
  EXPECT_TRUE(f.OwnTim.Enabled());
  EXPECT_TRUE(f.Own.Friends);
  ASSERT_GE(f.Own.Selected, 0);
  EXPECT_EQ(f.Own.Entries[static_cast<size_t>(f.Own.Selected)].FileName, "from-afar.zlevel");
  EXPECT_EQ(f.G.Score, 777);
}

// --- the screen ---------------------------------------------------------------------

class OwnLevelsScreen : public OwnLevels {
 protected:
  // ANN with fifteen levels of her own, "Level 01" ... "Level 15", on the
  // screen's "My levels".
  TZumbrelGameForm& Fifteen() {
    TZumbrelGameForm& f = Ann();
    for (int i = 1; i <= 15; ++i) {
      std::string name;
      EXPECT_TRUE(f.SaveMyLevel(MakeLevel(Numbered("Level ", i, 2), i), name));
    }
    f.ShowOwnLevels(false);
    Run(20);
    return f;
  }
};

TEST_F(OwnLevelsScreen, TheKeysAndThePadWalkTheListSwitchTabsAndReachTheButtons) {
  TZumbrelGameForm& f = Fifteen();
  ASSERT_EQ(f.Own.Entries.size(), 15u);
  EXPECT_EQ(f.Own.Selected, 0);
  for (int i = 0; i < 12; ++i) Key(platform::vk::Down);
  EXPECT_EQ(f.Own.Selected, 12);
  EXPECT_EQ(f.Own.Top, 4) << "the list scrolls to keep the chosen level in sight";
  Key(platform::vk::Up);
  Pad(platform::PadButton::Down);
  Pad(platform::PadButton::Down);
  EXPECT_EQ(f.Own.Selected, 13);
  for (int i = 0; i < 5; ++i) Key(platform::vk::Down);
  EXPECT_EQ(f.Own.Selected, 14) << "the last stays the last";

  // The shoulders switch the tabs, back and forth.
  Pad(platform::PadButton::RightShoulder);
  EXPECT_TRUE(f.Own.Friends);
  EXPECT_TRUE(f.Own.EnterBtn.Showing());
  EXPECT_FALSE(f.Own.EditBtn.Showing() || f.Own.NewBtn.Showing());
  Pad(platform::PadButton::LeftShoulder);
  EXPECT_FALSE(f.Own.Friends);
  EXPECT_EQ(f.Own.Selected, 0) << "a tab opens on its first level";

  // Left goes to the buttons, where the arrows move the focus; Tab goes
  // round them. Enter on Play plays the level chosen.
  Key(platform::vk::Down);
  Key(platform::vk::Left);
  EXPECT_TRUE(dynamic_cast<platform::Button*>(f.Focus.Current()));
  Key(platform::vk::Down);
  EXPECT_EQ(f.Own.Selected, 1) << "the arrows move the focus now, not the list";
  while (f.Focus.Current() != &f.Own.PlayBtn) Key(platform::vk::Tab);
  Key(platform::vk::Return);
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.Side.Origin, SideOrigin::MyLevels);
  EXPECT_EQ(f.Side.Title, "Level 02");
  // Esc from the screen goes back to the packs.
  f.EndSideLevel(true);
  ASSERT_TRUE(f.OwnTim.Enabled());
  EXPECT_EQ(f.Own.Selected, 1) << "back on the level played";
  Key(platform::vk::Escape);
  EXPECT_TRUE(f.PacksTim.Enabled());
}

TEST_F(OwnLevelsScreen, TheMouseChoosesScrollsAndPlaysByASecondClick) {
  TZumbrelGameForm& f = Fifteen();
  ClickRow(3);
  EXPECT_EQ(f.Own.Selected, 3);
  EXPECT_FALSE(f.StartGameTim.Enabled());
  Click(612, 200);  // the scroll bar below its thumb: a page on, as far as it goes
  EXPECT_EQ(f.Own.Top, 6);
  ClickRow(8);
  EXPECT_EQ(f.Own.Selected, 14);
  Click(612, 70);  // above the thumb: a page back
  EXPECT_EQ(f.Own.Top, 0);
  Run(600);
  ClickRow(2);
  Run(600);
  ClickRow(2);  // too late for a double click
  EXPECT_FALSE(f.StartGameTim.Enabled());
  ClickRow(2);
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.Side.Title, "Level 03");
}

TEST_F(OwnLevelsScreen, DeleteAsksOnceMoreAndForgetsTheAskAfterAWhile) {
  TZumbrelGameForm& f = Fifteen();
  ClickRow(1);
  Press(f.Own.DeleteBtn);
  EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "Press again to delete");
  EXPECT_TRUE(Has("My levels/ANN/level-02.zlevel"));
  Run(3100);
  Press(f.Own.DeleteBtn);
  EXPECT_TRUE(Has("My levels/ANN/level-02.zlevel")) << "asked again after three seconds";
  // Another level chosen between the two presses asks again too.
  ClickRow(2);
  Press(f.Own.DeleteBtn);
  EXPECT_TRUE(Has("My levels/ANN/level-03.zlevel"));
  Run(1000);
  Press(f.Own.DeleteBtn);
  EXPECT_FALSE(Has("My levels/ANN/level-03.zlevel"));
  EXPECT_TRUE(Has("My levels/ANN/level-02.zlevel"));
  EXPECT_EQ(f.Own.Entries.size(), 14u);
  EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "The level is deleted");
}

TEST_F(OwnLevelsScreen, OnlyAProvenLevelsCodeIsCopied) {
  TZumbrelGameForm& f = Ann();
  const CustomLevel proven = MakeLevel("Proven", 1, true);
  std::string a, b;
  ASSERT_TRUE(f.SaveMyLevel(proven, a));
  ASSERT_TRUE(f.SaveMyLevel(MakeLevel("Unproven", 2), b));
  f.ShowOwnLevels(false);
  ClickRow(1);
  EXPECT_FALSE(f.Own.CodeBtn.Enabled);
  Press(f.Own.CodeBtn);
  EXPECT_EQ(backend_.Clipboard, "");
  ClickRow(0);
  EXPECT_TRUE(f.Own.CodeBtn.Enabled);
  Press(f.Own.CodeBtn);
  EXPECT_EQ(backend_.Clipboard, EncodeLevelCode(proven));
  EXPECT_TRUE(Logged("clipboard " + EncodeLevelCode(proven)));
  // The code brings the same level back, title and proof.
  const LevelRead back = DecodeLevelCode(backend_.Clipboard);
  ASSERT_TRUE(back.Level);
  EXPECT_EQ(LevelFileBytes(back.Level->Level), LevelFileBytes(proven.Level));
  EXPECT_EQ(back.Level->Proof, proven.Proof);
}

TEST_F(OwnLevelsScreen, ACodePastedInTheFieldAddsItsLevelChosen) {
  TZumbrelGameForm& f = Ann();
  f.ShowOwnLevels(true);
  Press(f.Own.EnterBtn);
  ASSERT_TRUE(f.Own.CodeE.Showing());
  EXPECT_EQ(f.Form.Focused(), &f.Own.CodeE);
  // Pasted as a chat may give it: with blanks and a line end.
  const CustomLevel level = MakeLevel("Pasted", 9, true);
  backend_.Clipboard = "  " + EncodeLevelCode(level) + "\n";
  Key(platform::vk::Paste);
  Key(platform::vk::Return);
  EXPECT_FALSE(f.Own.EnteringCode);
  ASSERT_EQ(FilesOf(f.Own.Entries), Names{"pasted.zlevel"});
  EXPECT_EQ(f.Own.Selected, 0);
  EXPECT_EQ(Get("Levels from friends/ANN/pasted.zlevel"), CustomLevelFileBytes(level));
}

TEST_F(OwnLevelsScreen, AScreenLeftStandingShowsNothingAndDrawsItsListOnce) {
  TZumbrelGameForm& f = Fifteen();
  Run(2500);  // the bee has said its words
  const uint64_t panel = f.Own.Panel.Picture.Version();
  const int shows = backend_.Shows();
  Run(3000);
  EXPECT_EQ(backend_.Shows(), shows);
  EXPECT_EQ(f.Own.Panel.Picture.Version(), panel);
  Key(platform::vk::Down);
  Run(20);
  EXPECT_NE(f.Own.Panel.Picture.Version(), panel) << "a change is drawn";
  EXPECT_GT(backend_.Shows(), shows);
}

}  // namespace
