#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "haul/core/Log.h"

namespace haul {

// The player's settings: text keys to 32-bit integers or texts, kept in a small
// database file. Every write is on disk when the call returns, so a crash or a
// killed process never loses a setting the game already reported as saved.
//
// The store never throws and never takes the game down: a damaged file is moved
// aside (never deleted) and replaced by an empty store; a store that is
// read-only (the file, or its folder) is read but never written, and this run
// keeps its changes in memory; another program's database, and a file that is
// busy or unreachable, are left untouched and this run keeps its values in
// memory. Each of those problems is reported as one warning through the Log.
//
// Not thread-safe: use one store from one thread.
class PreferenceStore {
 public:
  // Opens (creating it and its folders if needed) the store at `path`;
  // ":memory:" gives a throwaway store. Never throws and never returns null.
  // Warnings, also later ones from failed writes, go to `log`, which must
  // outlive the store.
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, Log& log);

  // $XDG_DATA_HOME/haul/prefs.db, else $HOME/.local/share/haul/prefs.db, else the
  // same under the account's home directory; ":memory:" when there is no home at
  // all. Open creates the missing folders.
  static std::string DefaultPath();

  // A key never written, or written with the other type, reads as the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  void SetInt(std::string_view key, std::int32_t value);
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetString(std::string_view key, std::string_view value);

  struct Entry {
    std::string key;
    std::variant<std::int32_t, std::string> value;
  };
  // Every key and value, sorted by the key's bytes (for run reports).
  std::vector<Entry> Entries() const;

  // The path passed to Open, also when this run fell back to memory.
  const std::string& path() const;
  // False when this run keeps its values in memory only (":memory:" or a file
  // that could not be used); writes then last until the store is destroyed.
  bool persistent() const;

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
