#include "platform/sdl/GraphicsCard.h"

#include <dirent.h>

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

// `name` is `prefix` followed by a number: card0, renderD128, nvidia0 (not
// nvidiactl or nvidia-modeset, which NVIDIA's driver makes without a card).
bool Numbered(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool AnyNumbered(const std::vector<std::string>& names, std::string_view prefix) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Numbered(n, prefix); });
}

}  // namespace

bool TryGraphicsCard(const GraphicsDevices& machine) {
  // Unset, empty and 0 leave the card on; any other value asks for the
  // emulation, and the game does not second-guess it.
  const char* soft = machine.SoftwareSwitch;
  if (soft && *soft && std::string_view(soft) != "0") return false;
  return AnyNumbered(machine.Dri, "card") || AnyNumbered(machine.Dri, "renderD") || AnyNumbered(machine.Dev, "nvidia");
}

std::vector<std::string> FolderNames(const char* folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder);
  if (!dir) return names;
  while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
  closedir(dir);
  return names;
}

}  // namespace platform
