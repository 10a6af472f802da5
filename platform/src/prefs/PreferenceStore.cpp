/*
 * Keeps settings in a database file and falls back to memory when the file cannot be used. Open
 * decides which of the two this run gets; after that, reads look at the unsaved values before the
 * file, and writes that the file refuses land among those unsaved values. Problems are logged as
 * warnings rather than returned, so callers get a working store either way.
 */
#include "haul/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "PrefsDatabase.h"

namespace haul {

namespace fs = std::filesystem;

namespace {

using Value = PrefsDatabase::Value;

constexpr const char* kMemoryPath = ":memory:";
constexpr const char* kInMemory = "settings are kept in memory for this run";

// Moves a damaged store and its side files out of the way, never over an
// earlier copy. Returns the new name of the main file, or nothing.
std::optional<std::string> MoveAside(const std::string& path, std::error_code& error) {
  // The new name carries the time in seconds, such as prefs.db.damaged-1700000000, then -2, -3 and
  // so on while that name is taken. Checking with symlink_status makes a dangling link count as
  // taken too.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::string stem = path + ".damaged-" + std::to_string(seconds);
  std::string target = stem;
  for (int copy = 2; fs::exists(fs::symlink_status(target, error)); ++copy)
    target = stem + "-" + std::to_string(copy);
  fs::rename(path, target, error);
  if (error) return std::nullopt;
  // A log or journal left beside the new empty file would be replayed into it.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    // Trouble with a side file does not undo the move: the main file has already gone to its new
    // name, and that is what the result reports.
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(path + side, ignored))) fs::rename(path + side, target + side, ignored);
  }
  return target;
}

std::string HomeDirectory() {
  // An empty HOME counts as unset, and the user database is asked instead. The 16384 bytes serve
  // when the system names no buffer size. The pw_dir text lies in the local buffer, so it is
  // returned as a string of its own.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

struct PreferenceStore::Impl {
  enum class Operation { Read, Write };

  Impl(std::string storePath, Log& storeLog) : path(std::move(storePath)), log(storeLog) {}

  std::optional<Value> Lookup(std::string_view key) {
    // Unsaved values come first because the file may still hold an older one for the same key.
    if (auto it = unsaved.find(key); it != unsaved.end()) return it->second;
    if (!db) return std::nullopt;
    PrefsDatabase::Status status;
    auto value = db->Find(key, status);
    if (!status.ok()) Report(Operation::Read, status, Quoted(key));
    return value;
  }

  void Store(std::string_view key, Value value) {
    // A key with an unsaved value skips the unchanged check below. Say the file holds 1 and a
    // write of 2 failed: setting 1 again matches the file, but returning early would leave the 2
    // winning every lookup.
    auto it = unsaved.find(key);
    if (db) {
      // Settings screens write on every change; an unchanged value costs a
      // lookup instead of a flush to disk.
      if (it == unsaved.end()) {
        PrefsDatabase::Status status;
        if (db->Find(key, status) == value) return;
      }
      const PrefsDatabase::Status status = db->Put(key, value);
      if (status.ok()) {
        // The file has the newest value now, so the unsaved one must go or it would go on hiding
        // it.
        if (it != unsaved.end()) unsaved.erase(it);
        return;
      }
      Report(Operation::Write, status, Quoted(key));
    }
    if (it != unsaved.end())
      it->second = std::move(value);
    else
      unsaved.emplace(std::string(key), std::move(value));
  }

  // One warning per sort of failure: a full disk would otherwise repeat
  // itself on every write. `what` names the key or keys involved.
  void Report(Operation operation, const PrefsDatabase::Status& status, std::string_view what) {
    // The set holds operation and code together, so the same code can warn once for reading and
    // once for writing. Only the first key to fail is named.
    if (!reported.emplace(operation, status.code).second) return;
    const bool write = operation == Operation::Write;
    std::string line = write ? "preferences: could not save " : "preferences: could not read ";
    line += what;
    line += write ? " to " : " from ";
    line += path + " (" + status.message + "); ";
    line += write ? "changes are kept in memory for this run" : "using defaults where needed";
    log.Warning(line);
  }

  static std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

  std::string path;
  Log& log;
  std::unique_ptr<PrefsDatabase> db;  // null when this run lives in memory only
  // Values the file did not take (or there is no file); they win over the file
  // for the rest of the run.
  std::map<std::string, Value, std::less<>> unsaved;
  std::set<std::pair<Operation, int>> reported;
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path, Log& log) {
  auto impl = std::make_unique<Impl>(path, log);
  // Moves impl away, so it may run only once, as the last thing on each path out of Open.
  auto done = [&] { return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl))); };
  // Memory asked for by name is no problem to report, unlike the empty path below.
  if (path == kMemoryPath) return done();
  if (path.empty()) {
    log.Warning(std::string("preferences: no file given; ") + kInMemory);
    return done();
  }

  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has no parent folder, and there is nothing to create for it.
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) {
    log.Warning("preferences: cannot create folder " + folder.string() + " for " + path + " (" +
                error.message() + "); " + kInMemory);
    return done();
  }

  PrefsDatabase::Opened opened = PrefsDatabase::Open(path);
  switch (opened.health) {
    case PrefsDatabase::Health::Ok:
      impl->db = std::move(opened.db);
      break;

    case PrefsDatabase::Health::ReadOnly: {
      // The player's settings still apply this run; only saving is lost.
      PrefsDatabase::Status status;
      if (opened.db) {
        // The values are copied into unsaved while impl->db stays null, so lookups find them and
        // later writes stay in memory without trying the file.
        for (auto& [key, value] : opened.db->All(status)) impl->unsaved.emplace(key, value);
      }
      const std::string reading =
          status.ok() ? "using its values" : "using what could be read of it (" + status.message + ")";
      log.Warning("preferences: cannot write " + path + " (" + opened.problem + "); left it untouched, " +
                  reading + " and keeping changes in memory for this run");
      break;
    }

    case PrefsDatabase::Health::Foreign:
      log.Warning("preferences: " + path + " is another program's database (" + opened.problem +
                  "); left it untouched, " + kInMemory);
      break;

    case PrefsDatabase::Health::Unusable:
      log.Warning("preferences: cannot use " + path + " (" + opened.problem + "); left it untouched, " +
                  kInMemory);
      break;

    case PrefsDatabase::Health::Damaged: {
      const std::string what = "preferences: " + path + " is damaged (" + opened.problem + ")";
      // Let go of the damaged database before its files are renamed and a new one is opened at the
      // same path.
      opened.db.reset();
      const std::optional<std::string> aside = MoveAside(path, error);
      if (!aside) {
        log.Warning(what + " and could not be moved aside (" + error.message() + "); left it in place, " +
                    kInMemory);
        break;
      }
      PrefsDatabase::Opened fresh = PrefsDatabase::Open(path);
      // Only a healthy new store is taken; anything else leaves db null and the run in memory.
      if (fresh.health == PrefsDatabase::Health::Ok) {
        impl->db = std::move(fresh.db);
        log.Warning(what + "; moved it to " + *aside + " and started an empty store");
      } else {
        log.Warning(what + "; moved it to " + *aside + " but cannot start a new store there (" +
                    fresh.problem + "); " + kInMemory);
      }
      break;
    }
  }
  return done();
}

// With HOME at /home/player and no absolute XDG_DATA_HOME, this gives
// /home/player/.local/share/haul/prefs.db. With no home to be found it gives the memory path,
// which Open accepts without a warning.
std::string PreferenceStore::DefaultPath() {
  // Relative XDG paths are to be ignored, so a stray value cannot scatter
  // stores over whatever folder the game was started from.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return (fs::path(data) / "haul" / "prefs.db").string();
  const std::string home = HomeDirectory();
  if (home.empty()) return kMemoryPath;
  return (fs::path(home) / ".local" / "share" / "haul" / "prefs.db").string();
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const std::optional<Value> value = impl_->Lookup(key);
  // A value stored as text is not converted: asking for it as a number gives the default, just as
  // a missing key does. GetString treats numbers likewise.
  const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number ? *number : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  impl_->Store(key, Value(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<Value> value = impl_->Lookup(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  impl_->Store(key, Value(std::string(value)));
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
  // File values go in first and unsaved ones overwrite them, the same precedence as Lookup. The
  // map also leaves one entry per key, sorted by key.
  std::map<std::string, Value, std::less<>> merged;
  if (impl_->db) {
    PrefsDatabase::Status status;
    for (auto& [key, value] : impl_->db->All(status)) merged.emplace(std::move(key), std::move(value));
    if (!status.ok()) impl_->Report(Impl::Operation::Read, status, "the key list");
  }
  for (const auto& [key, value] : impl_->unsaved) merged.insert_or_assign(key, value);
  std::vector<Entry> entries;
  entries.reserve(merged.size());
  for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
  return entries;
}

const std::string& PreferenceStore::path() const {
  return impl_->path;
}

bool PreferenceStore::persistent() const {
  // Tells whether a file is in use, not whether every value reached it: a failed write leaves its
  // value in unsaved while this stays true.
  return impl_->db != nullptr;
}

}  // namespace haul
