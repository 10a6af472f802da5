#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace haul {

// The SQL side of the preference store: one connection to one file, its health
// checks and the few statements the store runs, prepared once. Policy (what to
// do with a bad file, what to log) belongs to PreferenceStore.
class PrefsDatabase {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // What a failed call ran into. `code` is an opaque kind: equal codes mean the
  // same sort of trouble, which lets the caller report each sort once.
  struct Status {
    int code = 0;
    std::string message;
    bool ok() const { return code == 0; }
  };

  enum class Health {
    Ok,        // readable and writable, ready to use
    ReadOnly,  // ours and sound, but the file or its folder cannot be written;
               // `db` (set when it holds a table) reads it without writing
    Foreign,   // a database some other program wrote: left as found, its data unused
    Damaged,   // not a database, or fails its check
    Unusable,  // cannot be used now (busy, locked, no access, I/O error, a folder)
  };

  struct Opened {
    std::unique_ptr<PrefsDatabase> db;  // set for Ok, maybe for ReadOnly
    Health health = Health::Unusable;
    std::string problem;  // empty for Ok
  };

  // Opens or creates the file at `path`. The parent folder must exist. A file
  // is ours when it is empty, or a database that holds nothing but the store's
  // table laid out as this game writes it; any other database is Foreign.
  static Opened Open(const std::string& path);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Nothing when the key is absent or holds something this game never writes.
  std::optional<Value> Find(std::string_view key, Status& status);
  Status Put(std::string_view key, const Value& value);
  // Every key in byte order of the key.
  std::vector<std::pair<std::string, Value>> All(Status& status);

 private:
  explicit PrefsDatabase(sqlite3* db) : db_(db) {}
  static Opened OpenReadOnly(const std::string& path, std::string why);
  Status Failure(int rc) const;
  Status Prepare(std::string_view sql, sqlite3_stmt** statement);
  Status PrepareStatements(bool forWriting);

  sqlite3* db_;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};

}  // namespace haul
