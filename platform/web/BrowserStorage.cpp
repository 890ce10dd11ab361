// The players' folder in the browser: the page's storage for its origin
// (localStorage), one entry a file. Its writes are done when the call
// returns, so a tab closed right after a write keeps it; the browser's
// refusal (storage turned off, or full) comes back as the errno a disk would
// give, and the game reports it as it reports a disk's. The storage has no
// folders: a file of a folder is an entry named with its path, and a folder
// is there while an entry is below it.
#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/web/WebBackend.h"

extern "C" {
// The entry's data in a buffer for free(), its size in *size; null with
// *size -1 when there is none, -2 when the storage refuses to be read.
uint8_t* zbjs_storage_read(const char* name, int* size);
// 0, 1 when the storage is full, 2 when it refuses.
// 1 when the entry is there, 0 when not, -2 when the storage refuses.
int zbjs_storage_has(const char* name);
int zbjs_storage_write(const char* name, const uint8_t* data, int size);
int zbjs_storage_remove(const char* name);
// The names after `prefix` of the entries that start with it, one a line,
// in a buffer for free(), its size in *size; null with *size -2 when the
// storage refuses to be read.
uint8_t* zbjs_storage_list(const char* prefix, int* size);
}

namespace platform::web {
namespace {

int Errno(int answer) { return answer == 0 ? 0 : answer == 1 ? ENOSPC : EACCES; }

class StorageFolder final : public FolderFiles {
 public:
  using FolderFiles::FolderFiles;

  int Stat(const std::string& name, Kind& kind) override {
    const int has = zbjs_storage_has(name.c_str());
    if (has < 0) return EACCES;
    kind = has ? Kind::Regular : Kind::Missing;
    if (has) return 0;
    std::vector<std::string> below;
    if (const int err = Below(name + "/", below)) return err;
    if (!below.empty()) kind = Kind::Folder;
    return 0;
  }
  // The storage holds no links.
  int ReadLink(const std::string&, std::string&) override { return EINVAL; }
  int Read(const std::string& name, std::string& data) override {
    int size = 0;
    uint8_t* bytes = zbjs_storage_read(name.c_str(), &size);
    if (!bytes) return size == -1 ? ENOENT : EACCES;
    data.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    return 0;
  }
  int Write(const std::string& name, const std::string& data) override {
    return Errno(
        zbjs_storage_write(name.c_str(), reinterpret_cast<const uint8_t*>(data.data()), static_cast<int>(data.size())));
  }
  int Remove(const std::string& name) override { return Errno(zbjs_storage_remove(name.c_str())); }
  int List(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    std::vector<std::string> below;
    if (const int err = Below(folder.empty() ? "" : folder + "/", below)) return err;
    for (std::string& name : below)
      if (!name.empty() && name.front() != '.' && name.find('/') == std::string::npos) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    if (names.size() > ListMax) names.resize(ListMax);
    return 0;
  }

 private:
  // Every entry's name after `prefix`, of the entries that start with it.
  static int Below(const std::string& prefix, std::vector<std::string>& names) {
    int size = 0;
    uint8_t* bytes = zbjs_storage_list(prefix.c_str(), &size);
    if (!bytes) return EACCES;
    const std::string all(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(size, 0)));
    std::free(bytes);
    for (size_t start = 0; start < all.size();) {
      const size_t end = std::min(all.find('\n', start), all.size());
      if (end > start) names.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return 0;
  }
};

}  // namespace

std::shared_ptr<FolderFiles> BrowserStorage(const std::string& path) { return std::make_shared<StorageFolder>(path); }

}  // namespace platform::web
