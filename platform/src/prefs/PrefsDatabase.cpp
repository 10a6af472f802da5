#include "PrefsDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>

namespace haul {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another instance's write or checkpoint, short enough
// that a stuck lock does not look like a hung game.
constexpr int kBusyTimeoutMs = 2000;

// Values have no declared type, so SQLite keeps integers as integers and texts
// as texts, which is what tells the two apart on reading. BINARY collation on
// the key keeps lookups exact and case-sensitive.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Cached statements are reset as soon as a call is done with them: a statement
// left mid-read would pin a snapshot of the file and hold off checkpoints.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

PrefsDatabase::Status FailureOf(sqlite3* db, int rc) {
  return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

PrefsDatabase::Health HealthOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return PrefsDatabase::Health::Damaged;
    default:
      return PrefsDatabase::Health::Unusable;
  }
}

PrefsDatabase::Opened Rejected(PrefsDatabase::Health health, std::string problem) {
  return {nullptr, health, std::move(problem)};
}

PrefsDatabase::Opened Rejected(const PrefsDatabase::Status& status) {
  return Rejected(HealthOf(status.code), status.message);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite turns a null pointer into NULL rather than an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "",
                             static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

// Nothing for values this game never writes: other types, or integers that
// do not fit 32 bits.
std::optional<PrefsDatabase::Value> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return PrefsDatabase::Value(static_cast<std::int32_t>(number));
    }
    case SQLITE_TEXT:
      return PrefsDatabase::Value(ColumnText(statement, column));
    default:
      return std::nullopt;
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Runs a one-off statement to the end, handing every row to `row`.
PrefsDatabase::Status Each(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) return FailureOf(db, rc);
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (row) row(raw);
  }
  if (rc != SQLITE_DONE) return FailureOf(db, rc);
  return {};
}

// What the schema says about whose file this is.
struct Layout {
  bool hasTable = false;  // the store's table is there, laid out as ours
  std::string foreign;    // why another program wrote this file; empty when ours
};

bool OursAsLaidOut(sqlite3* db, PrefsDatabase::Status& status) {
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  status = Each(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
    ++columns;
    const std::string name = ColumnText(row, 1);
    const std::string type = ColumnText(row, 2);
    const bool primary = sqlite3_column_int(row, 5) == 1;
    if (SameIgnoringCase(name, "key")) keyOk = SameIgnoringCase(type, "TEXT") && primary;
    if (SameIgnoringCase(name, "value")) valueOk = type.empty() && !primary;
  });
  return columns == 2 && keyOk && valueOk;
}

// The store never sets the header's marks and never creates anything but its
// one table, so anything else means the file is somebody else's. A database
// with nothing in it is ours: it may be a store whose first run stopped short.
Layout InspectLayout(sqlite3* db, PrefsDatabase::Status& status) {
  Layout layout;
  sqlite3_int64 marks = 0;
  for (const char* mark : {"PRAGMA application_id", "PRAGMA user_version"}) {
    status = Each(db, mark, [&](sqlite3_stmt* row) { marks |= sqlite3_column_int64(row, 0); });
    if (!status.ok()) return layout;
  }
  if (marks != 0) {
    layout.foreign = "its header carries another program's marks";
    return layout;
  }
  // SQLite's own objects (automatic indexes, statistics) say nothing about who
  // wrote the file.
  std::vector<std::pair<std::string, std::string>> objects;  // type, name
  status = Each(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                [&](sqlite3_stmt* row) { objects.emplace_back(ColumnText(row, 0), ColumnText(row, 1)); });
  if (!status.ok()) return layout;
  for (const auto& [type, name] : objects) {
    if (!SameIgnoringCase(name, "prefs")) {
      layout.foreign = "it holds the " + type + " '" + name + "', which this game does not write";
      return layout;
    }
  }
  if (objects.empty()) return layout;
  const std::string& type = objects.front().first;
  if (objects.size() > 1) {
    layout.foreign = "it holds more than the store's table";
  } else if (type != "table") {
    layout.foreign = "'prefs' is a " + type + ", not a table";
  } else {
    const bool ours = OursAsLaidOut(db, status);
    if (!status.ok()) return layout;
    if (ours)
      layout.hasTable = true;
    else
      layout.foreign = "its prefs table has a layout this game does not write";
  }
  return layout;
}

// Decides whose file this is and whether it is sound: Ok, with `layout` filled
// in, when the store may use it.
PrefsDatabase::Opened Inspect(sqlite3* db, Layout& layout) {
  PrefsDatabase::Status status;
  layout = InspectLayout(db, status);
  if (!status.ok()) return Rejected(status);
  if (!layout.foreign.empty()) return Rejected(PrefsDatabase::Health::Foreign, layout.foreign);
  // Only now, so that another program's database, however large, is not read
  // through.
  std::string verdict;
  status = Each(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* row) { verdict = ColumnText(row, 0); });
  if (!status.ok()) return Rejected(status);
  if (verdict != "ok") return Rejected(PrefsDatabase::Health::Damaged, "integrity check failed: " + verdict);
  return {nullptr, PrefsDatabase::Health::Ok, {}};
}

// A name starting with "file:" would be taken for a URI by a library built to
// accept them; "./" keeps it a plain file name.
std::string PlainName(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

// `path` as a URI with `query`, for the open options only URIs can carry.
std::string UriOf(const std::string& path, const char* query) {
  std::string uri = path.rfind('/', 0) == 0 ? "file://" : "file:";
  constexpr const char* kHex = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?" + query;
}

// Why this process may not write `what`, or nothing. Asks with the effective
// ids, as opening the file will.
std::string WriteRefusal(const fs::path& what, const char* readOnly) {
  if (faccessat(AT_FDCWD, what.c_str(), W_OK, AT_EACCESS) == 0) return {};
  switch (errno) {
    case EACCES:
    case EPERM:
      return readOnly;
    case EROFS:
      return "it is on a read-only file system";
    default:
      return {};  // opening will say what is wrong
  }
}

void Configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing normally folds the side log into the main file; a file that turns
  // out damaged or foreign must be left exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

}  // namespace

PrefsDatabase::Opened PrefsDatabase::Open(const std::string& path) {
  std::error_code error;
  const fs::file_status found = fs::status(path, error);
  if (fs::is_directory(found)) return Rejected(Health::Unusable, "it is a folder, not a file");
  const bool exists = fs::exists(found);
  // A device or a pipe would take the side files beside it into a system folder.
  if (exists && !fs::is_regular_file(found)) return Rejected(Health::Unusable, "it is not a plain file");
  // The side log and its index are created beside the store, so a folder that
  // takes no new files stops writing as surely as a read-only file does.
  const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
  std::string refusal = exists ? WriteRefusal(path, "the file is read-only") : std::string();
  if (refusal.empty()) refusal = WriteRefusal(folder, "its folder is read-only");
  if (!refusal.empty()) {
    if (!exists) return Rejected(Health::Unusable, refusal + ", so no store can be created there");
    return OpenReadOnly(path, std::move(refusal));
  }
  const bool hadLog = fs::exists(fs::symlink_status(path + "-wal", error));

  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(PlainName(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owns the handle from here on: SQLite wants it closed even after a failed open.
  std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
  if (rc != SQLITE_OK) return Rejected(FailureOf(raw, rc));
  Configure(raw);
  // SQLite quietly opens a write-protected file read-only when the check above
  // could not tell (access lists, a race).
  if (sqlite3_db_readonly(raw, "main") == 1) {
    db.reset();
    return OpenReadOnly(path, "the file is read-only");
  }

  Layout layout;
  if (Opened verdict = Inspect(raw, layout); verdict.health != Health::Ok) {
    // Reading another program's database in WAL mode made a side log and its
    // index for it; when there was no log before, a normal close takes both
    // away again without writing to the file.
    if (verdict.health == Health::Foreign && !hadLog)
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return verdict;
  }

  // WAL with FULL sync: each write is one commit whose log is flushed to disk
  // before the call returns, and readers never wait for it.
  Status status;
  if (status = Each(raw, "PRAGMA journal_mode = WAL"); !status.ok()) return Rejected(status);
  if (status = Each(raw, "PRAGMA synchronous = FULL"); !status.ok()) return Rejected(status);
  if (status = Each(raw, kCreateTable); !status.ok()) return Rejected(status);
  if (status = db->PrepareStatements(true); !status.ok()) return Rejected(status);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(db), Health::Ok, {}};
}

PrefsDatabase::Opened PrefsDatabase::OpenReadOnly(const std::string& path, std::string why) {
  // A store closed cleanly has everything in its main file, which is then read
  // as a file that cannot change: no locks, nothing created beside it. Writes
  // a killed run left in the side log are only seen through the log's index,
  // which is read without being updated when it is there and otherwise has
  // to be made (so only in a folder that takes new files).
  std::error_code error;
  const bool logHoldsWrites = fs::file_size(path + "-wal", error) > 0 && !error;
  const bool indexThere = fs::exists(fs::symlink_status(path + "-shm", error));
  std::string name = UriOf(path, "immutable=1");
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  if (logHoldsWrites && indexThere) {
    name = UriOf(path, "readonly_shm=1");
  } else if (logHoldsWrites) {
    name = PlainName(path);
    flags = SQLITE_OPEN_READONLY;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
  if (rc != SQLITE_OK) return Rejected(FailureOf(raw, rc));
  Configure(raw);

  Layout layout;
  if (Opened verdict = Inspect(raw, layout); verdict.health != Health::Ok) return verdict;
  Opened opened{nullptr, Health::ReadOnly, std::move(why)};
  if (layout.hasTable) {
    if (const Status status = db->PrepareStatements(false); !status.ok()) return Rejected(status);
    opened.db = std::move(db);
  }
  return opened;
}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(find_);
  sqlite3_finalize(put_);
  sqlite3_finalize(all_);
  sqlite3_close(db_);
}

PrefsDatabase::Status PrefsDatabase::Failure(int rc) const {
  return FailureOf(db_, rc);
}

PrefsDatabase::Status PrefsDatabase::Prepare(std::string_view sql, sqlite3_stmt** statement) {
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    statement, nullptr);
  return rc == SQLITE_OK ? Status{} : Failure(rc);
}

PrefsDatabase::Status PrefsDatabase::PrepareStatements(bool forWriting) {
  Status status = Prepare("SELECT value FROM prefs WHERE key = ?1", &find_);
  if (status.ok()) status = Prepare("SELECT key, value FROM prefs ORDER BY key", &all_);
  if (status.ok() && forWriting)
    status = Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &put_);
  return status;
}

std::optional<PrefsDatabase::Value> PrefsDatabase::Find(std::string_view key, Status& status) {
  status = {};
  ResetOnExit reset{find_};
  if (const int rc = BindText(find_, 1, key); rc != SQLITE_OK) {
    status = Failure(rc);
    return std::nullopt;
  }
  const int rc = sqlite3_step(find_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    status = Failure(rc);
    return std::nullopt;
  }
  return ColumnValue(find_, 0);
}

PrefsDatabase::Status PrefsDatabase::Put(std::string_view key, const Value& value) {
  if (!put_) return {SQLITE_READONLY, "the store was opened read-only"};
  ResetOnExit reset{put_};
  int rc = BindText(put_, 1, key);
  if (rc == SQLITE_OK) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
      rc = sqlite3_bind_int(put_, 2, *number);
    else
      rc = BindText(put_, 2, std::get<std::string>(value));
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(put_);
  if (rc == SQLITE_DONE) return {};
  Status status = Failure(rc);
  // Some failures (a full disk, an I/O error) can leave the write's
  // transaction open; close it so the next write starts clean.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return status;
}

std::vector<std::pair<std::string, PrefsDatabase::Value>> PrefsDatabase::All(Status& status) {
  status = {};
  std::vector<std::pair<std::string, Value>> rows;
  ResetOnExit reset{all_};
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    if (auto value = ColumnValue(all_, 1)) rows.emplace_back(ColumnText(all_, 0), *std::move(value));
  }
  if (rc != SQLITE_DONE) status = Failure(rc);
  return rows;
}

}  // namespace haul
