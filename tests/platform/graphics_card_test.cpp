// The guess whether to try the graphics card, over the machines a player may
// have: Mesa's devices, NVIDIA's own driver with and without its DRM module,
// the software switch, and a machine with no card at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/GraphicsCard.h"

namespace platform {
namespace {

// What an ordinary /dev holds besides any graphics device.
std::vector<std::string> Dev(std::vector<std::string> extra = {}) {
  std::vector<std::string> names = {".", "..", "null", "zero", "tty0", "input", "snd", "shm", "dri"};
  names.insert(names.end(), extra.begin(), extra.end());
  return names;
}

TEST(GraphicsCard, TriedWhereADriverHasADevice) {
  const std::vector<std::string> mesa = {".", "..", "by-path", "card0", "renderD128"};
  const struct {
    const char* What;
    GraphicsDevices Machine;
    bool Try;
  } cases[] = {
      {"Mesa: card and render node", {nullptr, mesa, Dev()}, true},
      {"Mesa: a render node alone (a headless GPU)", {nullptr, {"renderD129"}, Dev()}, true},
      {"Mesa: a display card alone", {nullptr, {"card1"}, Dev()}, true},
      {"NVIDIA without its DRM module: no /dev/dri",
       {nullptr, {}, Dev({"nvidia0", "nvidiactl", "nvidia-modeset"})},
       true},
      {"NVIDIA, second card only", {nullptr, {}, Dev({"nvidia1", "nvidiactl"})}, true},
      {"NVIDIA with its DRM module", {nullptr, mesa, Dev({"nvidia0", "nvidiactl"})}, true},
      {"NVIDIA's control device without any card", {nullptr, {}, Dev({"nvidiactl", "nvidia-uvm"})}, false},
      {"an empty machine: nothing under /dev/dri", {nullptr, {".", ".."}, Dev()}, false},
      {"an empty machine: no /dev/dri, nothing readable", {nullptr, {}, {}}, false},
      {"names that only look alike", {nullptr, {"by-path", "card", "renderD"}, Dev({"nvidia", "nvidiax"})}, false},
      {"the switch asks for the emulation over Mesa's card", {"1", mesa, Dev()}, false},
      {"the switch asks for the emulation over NVIDIA's card", {"true", {}, Dev({"nvidia0"})}, false},
      {"the switch at 0 leaves the card", {"0", mesa, Dev()}, true},
      {"the switch set empty leaves the card", {"", {}, Dev({"nvidia0"})}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(TryGraphicsCard(c.Machine), c.Try) << c.What;
}

TEST(GraphicsCard, FolderNamesReadsAFolderAndNothingWhereThereIsNone) {
  const std::vector<std::string> dev = FolderNames("/dev");
  EXPECT_NE(std::find(dev.begin(), dev.end(), "null"), dev.end());
  EXPECT_TRUE(FolderNames("/nonexistent-folder/dri").empty());
}

}  // namespace
}  // namespace platform
