/*
 * Tests a key-value store kept in one SQLite file, using real files in a temporary folder made
 * anew for each test. Most tests write, close the store and open it again, so that values are seen
 * to come from disk and not from memory. Child processes stand in for a run that is killed or one
 * without write permission, and report through their exit status; a second SQLite connection plays
 * another program. Where the file cannot be used, the checks ask for one warning, a store that
 * still works in memory, and files left as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "haul/prefs/PreferenceStore.h"

namespace haul {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, std::string>;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // caller goes on.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

int WarningCount(const Log& log) {
  // Searching backwards from position 0 can match only at the start of the line, which makes this
  // a prefix test.
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                        [](const auto& l) { return l.rfind("warning: ", 0) == 0; }));
}

// A second program's connection to the same file, for lock contention.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  // Closing ends any transaction still open and gives up its locks, so the scope of this object
  // decides how long the file is blocked.
  ~OtherConnection() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    // Runs every statement in the string and discards result rows. A failure leaves this method
    // but not the test that called it.
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Runs `body` in a child process and returns its exit status; the child leaves
// through _exit or a signal, never through the test framework.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // Leaving through _exit skips the static destructors and exit handlers copied from the parent,
  // and keeps the child from running on into the remaining tests.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // This is the raw wait status. Callers need WIFEXITED, WIFSIGNALED and their companions to read
  // it.
  return status;
}

// Every file in `folder` with its bytes: "left untouched" means this is unchanged.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  // Keyed by file name, so two listings compare equal whatever order the folder is read in. An
  // added, removed or changed file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& item : fs::directory_iterator(folder))
    files[item.path().filename().string()] = ReadBytes(item.path());
  return files;
}

// Both codes differ from the 0 and 1 that the child's checks return, so the parent can tell a skip
// from a failure.
constexpr int kPermissionsNotEnforced = 77;
constexpr int kFileOutOfReach = 78;

// Runs `body` in a child that file permissions apply to: root writes through
// them, so a root child drops to the unprivileged account first. The child
// gives kPermissionsNotEnforced when `blocked` is writable all the same, and
// kFileOutOfReach when it cannot read `file` at all.
int AsOrdinaryUser(const fs::path& file, const fs::path& blocked, const std::function<int()>& body) {
  return InChild([&] {
    // The group must go first: once the user id has changed, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return kPermissionsNotEnforced;
    // A successful write check means the permissions under test do not bind this account, so the
    // body would prove nothing.
    if (access(blocked.c_str(), W_OK) == 0) return kPermissionsNotEnforced;
    if (access(file.c_str(), R_OK) != 0) return kFileOutOfReach;
    return body();
  });
}

// Checks inside a child, which has no test framework to report to: failures
// go to stderr with the store's log, and the child's exit status says whether
// there were any.
class ChildChecks {
 public:
  // Keeps a reference, so the log must outlive this object.
  explicit ChildChecks(const Log& log) : log_(log) {}
  // A failure is recorded and the body goes on, so one run reports every failed check.
  void operator()(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "child failed: %s\n", what);
    for (const auto& line : log_.lines()) std::fprintf(stderr, "  log: %s\n", line.c_str());
    failed_ = true;
  }
  int status() const { return failed_ ? 1 : 0; }

 private:
  const Log& log_;
  bool failed_ = false;
};

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("haul-prefs-" + std::to_string(getpid()) + "-" + test->name());
    file_ = dir_ / "prefs.db";
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may end with its folder closed to writing, and files in such a folder cannot be
    // removed, so the owner's rights come back first. The error code keeps cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  // Every open in a test shares one log, so warning counts add up over the whole test.
  std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(file_.string(), log_); }

  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir_)) {
      const std::string name = item.path().filename().string();
      // A moved store may bring its side files along. Skipping those makes one moved store count
      // as one.
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(item.path());
    }
    return found;
  }

  fs::path dir_;
  fs::path file_;
  Log log_{false};
};

TEST_F(PreferenceStoreTest, ValuesRoundTripExactlyThroughTheFile) {
  // Holds the ends of the integer range, keys that differ only in case, and a string with a NUL
  // inside. That string is given its length of 3, since otherwise it would end at the NUL.
  const std::vector<std::pair<std::string, Value>> cases = {
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"zero", 0},
      {"Şoför Ğüç ıİ", std::string("Şoför Ğüç ıİ")},
      {"empty", std::string()},
      {"Key", 1},
      {"key", 2},
      {"nul", std::string("a\0b", 3)},
  };
  file_ = dir_ / "a" / "b" / "prefs.db";  // folders are created on demand
  {
    // The block closes this store before the next open, so the values below must come from the
    // file.
    auto store = Open();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->path(), file_.string());
    for (const auto& [key, value] : cases) {
      if (const auto* n = std::get_if<std::int32_t>(&value))
        store->SetInt(key, *n);
      else
        store->SetString(key, std::get<std::string>(value));
    }
    store->SetString(std::string_view(), "empty key");  // a view with no data is still ""
  }
  auto store = Open();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    // The default, 77, is not among the stored values, so a lost key cannot pass for a found one.
    if (const auto* n = std::get_if<std::int32_t>(&value))
      EXPECT_EQ(store->GetInt(key, 77), *n);
    else
      EXPECT_EQ(store->GetString(key, "default"), std::get<std::string>(value));
  }
  EXPECT_EQ(store->GetString("", "default"), "empty key");
  EXPECT_EQ(store->GetString(std::string_view(), "default"), "empty key");
  // The extra one is the empty key. Had the empty string and the view without data been two keys,
  // the count would be higher.
  EXPECT_EQ(store->Entries().size(), cases.size() + 1);
  EXPECT_EQ(WarningCount(log_), 0);
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PreferenceStoreTest, UnsetKeysAndKeysOfTheOtherTypeGiveTheDefault) {
  auto store = Open();
  store->SetInt("volume", 80);
  store->SetString("name", "Ayşe");

  EXPECT_EQ(store->GetInt("never", -5), -5);
  EXPECT_EQ(store->GetString("never", "fallback"), "fallback");
  // A value of the other type is not converted: the stored 80 does not come back as text.
  EXPECT_EQ(store->GetString("volume", "text default"), "text default");
  EXPECT_EQ(store->GetInt("name", 9), 9);
  // Lookups are exact: no prefix, case folding or pattern matching.
  EXPECT_EQ(store->GetInt("volum", 1), 1);
  EXPECT_EQ(store->GetInt("Volume", 2), 2);
  // As a LIKE pattern this key would match "volume" and give 80.
  EXPECT_EQ(store->GetInt("volume%", 3), 3);
  EXPECT_EQ(store->GetInt("volume", 0), 80);
}

TEST_F(PreferenceStoreTest, WritesReplaceValueAndType) {
  {
    auto store = Open();
    store->SetInt("units", 1);
    store->SetInt("units", 2);
    EXPECT_EQ(store->GetInt("units", 0), 2);
    store->SetString("units", "metric");
    EXPECT_EQ(store->GetString("units", ""), "metric");
    EXPECT_EQ(store->GetInt("units", -1), -1);
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("units", ""), "metric");
  // One entry shows that the string took the integer's place instead of lying beside it under the
  // same key.
  ASSERT_EQ(store->Entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, WriteSurvivesTheProcessBeingKilledRightAfter) {
  // The child opens its own store after the fork, because an SQLite connection must not be carried
  // across one.
  const int status = InChild([&] {
    Log quiet(false);
    auto store = PreferenceStore::Open(file_.string(), quiet);
    store->SetInt("gear", -3);
    store->SetString("route", "İstanbul → Ankara");
    // SIGKILL cannot be caught, so no destructor runs and nothing is flushed on the way out. What
    // the parent reads must have been handed over by the set calls themselves.
    raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = Open();
  EXPECT_EQ(store->GetInt("gear", 0), -3);
  EXPECT_EQ(store->GetString("route", ""), "İstanbul → Ankara");
  EXPECT_EQ(WarningCount(log_), 0);
}

std::string GarbageBytes() {
  std::string bytes(8192, '\0');
  // A fixed formula gives the same bytes on each run: index 0 gives 7, index 1 gives 138 and index
  // 2 gives 269 % 251 = 18.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// Mangles every page but the first of a sound store. With `crashed`, a killed
// process has left its last write in the side log first.
void CorruptPages(const fs::path& file, bool crashed) {
  {
    Log quiet(false);
    auto store = PreferenceStore::Open(file.string(), quiet);
    // The values alone take 300 * 60 = 18000 bytes, enough to pass the three-page check below.
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(60, 'x'));
  }
  if (crashed) {
    InChild([&] {
      Log quiet(false);
      auto store = PreferenceStore::Open(file.string(), quiet);
      store->SetInt("last", 1);
      raise(SIGKILL);
      return 0;
    });
    // A clean close would normally fold the side log into the file and delete it. Its presence
    // shows that the kill left a write behind.
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Starting at 4096 leaves the first page whole, so the file still looks like a database and the
  // damage shows only further in.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
  WriteBytes(file, bytes);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  // The damage ranges from bytes that were never a database to a real store with broken pages. The
  // header text is written with a length of 16 so that its closing NUL, part of SQLite's file
  // signature, is included.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
      {"garbage", [](const fs::path& f) { WriteBytes(f, GarbageBytes()); }},
      {"short garbage", [](const fs::path& f) { WriteBytes(f, "not a store"); }},
      {"database header then garbage",
       [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3", 16) + GarbageBytes()); }},
      {"corrupted pages", [](const fs::path& f) { CorruptPages(f, false); }},
      {"corrupted pages beside a live log", [](const fs::path& f) { CorruptPages(f, true); }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log log(false);
    damage(file_);
    // Taken after the damage and before the open, so it shows whether the store altered the file
    // while moving it.
    const std::string before = ReadBytes(file_);
    const bool hadLog = fs::exists(file_.string() + "-wal");

    auto store = PreferenceStore::Open(file_.string(), log);
    ASSERT_EQ(WarningCount(log), 1);
    const std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the moved file was changed";
    // The side log may hold the newest writes, and left behind it would sit beside the fresh store
    // that takes over the name.
    EXPECT_TRUE(!hadLog || fs::exists(aside[0].string() + "-wal"));  // travels with its file
    EXPECT_TRUE(log.Contains(file_.string())) << log.lines().back();
    EXPECT_TRUE(log.Contains(aside[0].string())) << log.lines().back();

    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("fresh", 5);
    // Assigning the new store directly would open it while the old one was still open, so the old
    // one is closed first.
    store.reset();
    store = PreferenceStore::Open(file_.string(), log);
    EXPECT_EQ(store->GetInt("fresh", 0), 5);
    // Still the one warning from the first open: the replacement opens without complaint and
    // nothing more is moved aside.
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_EQ(MovedAside().size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, BusyStoreIsLeftAloneAndTheRunContinuesInMemory) {
  // The unnamed store closes at the end of the statement, so 42 is in the file before the other
  // connection locks it.
  Open()->SetInt("kept", 42);
  {
    OtherConnection other(file_);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode is what
    // shuts readers out too.
    other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;");
    auto store = Open();
    EXPECT_EQ(WarningCount(log_), 1);
    EXPECT_FALSE(store->persistent());
    // This write goes to memory only, and so the file still gives 42 once the lock is gone.
    store->SetInt("kept", 7);
    EXPECT_EQ(store->GetInt("kept", 0), 7);
  }
  auto store = Open();
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("kept", 0), 42);
  // A locked file is not a damaged one, so it must not be moved aside.
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_EQ(WarningCount(log_), 1);
}

TEST_F(PreferenceStoreTest, FailedWriteIsReportedOnceAndKeptForTheRun) {
  auto store = Open();
  store->SetInt("saved", 1);
  {
    OtherConnection other(file_);
    // Blocks writers but not readers, so the store, already open, can read its file while its own
    // writes fail.
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the busy timeout
    store->SetInt("a", 10);
    store->SetString("b", "yol");
    // Two writes failed but one warning is logged, so a long lock does not flood the log.
    EXPECT_EQ(WarningCount(log_), 1);
    EXPECT_EQ(store->GetInt("a", 0), 10);
    EXPECT_EQ(store->GetString("b", ""), "yol");
    EXPECT_EQ(store->GetInt("saved", 0), 1);
    // One value from the file and two kept in memory are listed together.
    EXPECT_EQ(store->Entries().size(), 3u);
    other.Exec("ROLLBACK");
  }
  // Once the file takes writes again the value lands there.
  store->SetInt("a", 11);
  // Closes the store, so that the 11 read next must come from the file and not from the values
  // kept for the run.
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("a", 0), 11);
  EXPECT_EQ(WarningCount(log_), 1);
}

TEST_F(PreferenceStoreTest, UnreachableLocationsRunInMemory) {
  WriteBytes(dir_ / "plain-file", "x");
  fs::create_directories(dir_ / "folder-in-the-way");
  // Opening a pipe for reading can wait for a writer that never comes, so this case also asks that
  // the store gives up without hanging.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // In turn: a path whose parent is a plain file, a path that is itself a folder, and a path that
  // is no regular file.
  for (const fs::path& where :
       {dir_ / "plain-file" / "haul" / "prefs.db", dir_ / "folder-in-the-way", dir_ / "pipe"}) {
    SCOPED_TRACE(where.string());
    Log log(false);
    auto store = PreferenceStore::Open(where.string(), log);
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_TRUE(log.Contains(where.string()));
    EXPECT_FALSE(store->persistent());
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k", ""), "v");
  }
  EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "x");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder-in-the-way"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder-in-the-way"));
  // The three are the file, the folder and the pipe made above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);  // nothing beside them
}

TEST_F(PreferenceStoreTest, ReadOnlyStoreKeepsItsValuesAndIsNotTouched) {
  using fs::perms;
  const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
  const perms readWrite = readOnly | perms::owner_write | perms::group_write | perms::others_write;
  const perms openFolder = perms::all;
  // Without write permission nothing in the folder can be created, renamed or removed. The execute
  // bits stay because files inside could not be reached without them.
  const perms closedFolder = readOnly | perms::owner_exec | perms::group_exec | perms::others_exec;
  struct Case {
    const char* name;
    perms file;
    perms folder;
    bool killedRun;  // the last write is still in the side log
  };
  const Case cases[] = {
      {"read-only file in a writable folder", readOnly, openFolder, false},
      {"writable file in a read-only folder", readWrite, closedFolder, false},
      {"read-only folder after a killed run", readWrite, closedFolder, true},
      {"read-only file after a killed run", readOnly, openFolder, true},
  };
  // Read-only opens name the file to SQLite as a URI: a name with characters
  // that mean something there, given as a relative path in half the cases.
  file_ = dir_ / "ayar ?#%3F ş.db";
  // Made of the test folder's name and the file's name, so it resolves once the child has moved to
  // the folder above.
  const fs::path relative = dir_.filename() / file_.filename();
  bool useRelative = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Flips before use, so the first and third cases take the relative path and the other two the
    // absolute one.
    useRelative = !useRelative;
    // The previous case may have left the folder closed, which would stop the removal below.
    fs::permissions(dir_, perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      auto store = Open();
      store->SetInt("volume", 60);
      store->SetString("name", "Ayşe");
    }
    if (c.killedRun) {
      // Runs while everything is still writable. The kill leaves gear = 4 in the side log, where a
      // reader that skipped the log would miss it.
      InChild([&] {
        Log quiet(false);
        auto store = PreferenceStore::Open(file_.string(), quiet);
        store->SetInt("gear", 4);
        raise(SIGKILL);
        return 0;
      });
      ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
    }
    // Side files get the same mode as the store, so the log of a killed run is read-only as well
    // in the last case.
    for (const auto& item : fs::directory_iterator(dir_)) fs::permissions(item.path(), c.file);
    fs::permissions(dir_, c.folder);
    const auto before = Listing(dir_);

    // What must refuse writing depends on the case: the file itself when the folder is open,
    // otherwise the folder.
    const int status = AsOrdinaryUser(file_, c.folder == openFolder ? file_ : dir_, [&] {
      const fs::path path = useRelative ? relative : file_;
      // This happens in the child, so the parent's working directory stays as it was.
      if (useRelative) fs::current_path(dir_.parent_path());
      Log log(false);
      ChildChecks check(log);
      auto store = PreferenceStore::Open(path.string(), log);
      check(WarningCount(log) == 1 && log.Contains(path.string()), "one warning naming the file");
      check(!store->persistent(), "not persistent");
      check(store->GetInt("volume", 0) == 60 && store->GetString("name", "") == "Ayşe", "values read");
      check(!c.killedRun || store->GetInt("gear", 0) == 4, "the killed run's write read");
      store->SetInt("volume", 30);
      check(store->GetInt("volume", 0) == 30, "write kept for the run");
      // The count includes the warning from opening. A store already known to be unsaved does not
      // complain again at each write.
      check(WarningCount(log) == 1, "no warning for the write");
      return check.status();
    });
    // Comes before the assertion and the skips, which can leave the test early.
    fs::permissions(dir_, perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kPermissionsNotEnforced)
      GTEST_SKIP() << "file permissions do not bind this account (nor the unprivileged one)";
    if (WEXITSTATUS(status) == kFileOutOfReach)
      GTEST_SKIP() << "the unprivileged account cannot reach " << dir_ << "; use a shared temporary folder";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Compared in the parent after the child is gone, so side files that the child left behind
    // would show up.
    EXPECT_TRUE(Listing(dir_) == before) << "files were changed, added or removed";
  }
}

TEST_F(PreferenceStoreTest, AnotherProgramsDatabaseIsLeftUntouchedAndNotRead) {
  // The fifth case is the subtle one: its prefs table has the store's layout and even a volume of
  // 60, but a foreign table beside it marks the file as another program's.
  const std::pair<const char*, const char*> cases[] = {
      {"tables of its own",
       "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)"},
      {"tables of its own in WAL mode", "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT)"},
      {"a prefs table of another layout",
       "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('volume', x'00')"},
      {"a view named prefs",
       "CREATE TABLE t (k, v); CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t"},
      {"a table like the store's beside tables of its own",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
       " INSERT INTO prefs VALUES ('volume', 60); CREATE TABLE scores (n)"},
      {"no tables but its own application id", "PRAGMA application_id = 1234"},
  };
  for (const auto& [name, sql] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The connection closes at the end of the statement, so its locks are gone before the listing
    // is taken.
    OtherConnection(file_).Exec(sql);
    const auto before = Listing(dir_);
    Log log(false);
    auto store = PreferenceStore::Open(file_.string(), log);
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_TRUE(log.Contains(file_.string()));
    EXPECT_FALSE(store->persistent());
    // Two of the cases hold a row named volume. Getting the default 5 shows that such rows are not
    // read.
    EXPECT_EQ(store->GetInt("volume", 5), 5);
    store->SetInt("volume", 7);
    EXPECT_EQ(store->GetInt("volume", 0), 7);
    // Closes the store first, so that files it removes only on closing do not count against it,
    // while lasting ones do.
    store.reset();
    EXPECT_TRUE(Listing(dir_) == before) << "the file was changed or files were left beside it";
  }
}

TEST_F(PreferenceStoreTest, EmptyFilesAndBareDatabasesBecomeStores) {
  // Creating and dropping a table leaves a valid database with nothing in it. ANALYZE adds
  // SQLite's own statistics table, which must not be taken for a foreign one.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"an empty file", [&] { WriteBytes(file_, ""); }},
      {"a database without tables", [&] { OtherConnection(file_).Exec("CREATE TABLE t (x); DROP TABLE t"); }},
      {"a store with statistics",
       [&] {
         Open()->SetInt("kept", 1);
         OtherConnection(file_).Exec("ANALYZE");
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    make();
    Log log(false);
    // This store is closed at the end of the statement, so the next line opens what was really
    // written.
    PreferenceStore::Open(file_.string(), log)->SetInt("new", 2);
    auto store = PreferenceStore::Open(file_.string(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("new", 0), 2);
    EXPECT_EQ(WarningCount(log), 0) << log.lines().front();
    EXPECT_TRUE(MovedAside().empty());
  }
  // Relies on the statistics case being the last in the list: its file is still in place, and its
  // old value must have survived.
  EXPECT_EQ(Open()->GetInt("kept", 0), 1);
}

TEST_F(PreferenceStoreTest, MemoryStoreLeavesNoFile) {
  const fs::path previous = fs::current_path();
  // A store that took ":memory:" for a file name would create it in the working directory, so that
  // is pointed at the test folder.
  fs::current_path(dir_);
  {
    auto store = PreferenceStore::Open(":memory:", log_);
    EXPECT_FALSE(store->persistent());
    store->SetInt("n", 3);
    EXPECT_EQ(store->GetInt("n", 0), 3);
  }
  // Restored before the checks and before cleanup deletes the folder the process would otherwise
  // be standing in.
  fs::current_path(previous);
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_EQ(WarningCount(log_), 0);
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyBytes) {
  auto store = Open();
  // Keys go in out of order, so a listing in order of insertion would fail.
  store->SetString("ğ", "soft g");
  store->SetInt("b", 2);
  store->SetInt("a1", 11);
  store->SetInt("B", 20);
  store->SetString("a", "first");
  const std::vector<PreferenceStore::Entry> entries = store->Entries();
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  // Capitals come before small letters in byte order, a key comes before its own extensions, and
  // the UTF-8 bytes of ğ lie above ASCII. A locale-aware sort could place B and ğ elsewhere.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "a1", "b", "ğ"}));
  EXPECT_EQ(entries[1].value, Value(std::string("first")));
  // Index 3 is "b" with 2. Had the cases been mixed up, the 20 of "B" could appear here.
  EXPECT_EQ(entries[3].value, Value(2));
}

TEST(PreferenceStoreDefaultPath, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The data folder variable counts when it holds an absolute path. Unset, empty and relative
  // values all fall back to the home folder.
  const Case cases[] = {
      {"/xdg/data", "/home/sürücü", "/xdg/data/haul/prefs.db"},
      {nullptr, "/home/sürücü", "/home/sürücü/.local/share/haul/prefs.db"},
      {"", "/home/sürücü", "/home/sürücü/.local/share/haul/prefs.db"},
      {"relative/data", "/home/sürücü", "/home/sürücü/.local/share/haul/prefs.db"},
  };
  // Copies the text, because the pointer from getenv may stop being valid once setenv changes the
  // variable.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    // An empty optional means the variable was not set, so it is removed again and not left as an
    // empty string.
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    // EXPECT and not ASSERT: a failed case must not leave the test before the environment is
    // restored.
    EXPECT_EQ(PreferenceStore::DefaultPath(), c.expected);
  }
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace haul
