#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::prefs {
class PrefsStore;
}

namespace Tavrin::Managers {

// The game's only door to saved progress. Writes change the store in memory; nothing reaches the
// disk until Save() (or Clear()). Booleans are stored as 1 and 0.
class StorageManager {
  public:
    // One player action, one write. While a Transaction lives, Save() and Clear() only note that
    // the store must be written; the end of the outermost one writes it once, so a kill leaves all
    // of the action (coins, keys, a claim flag, a level) on disk or none of it. Transactions nest.
    class [[nodiscard]] Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };
    static bool InTransaction();

    // Folder of the save file; takes effect when the store is first opened. Default: the user's
    // data folder.
    static void SetFolder(std::string folder);
    // Opens the store on first use; every entry below calls it.
    static void EnsureInitialized();

    static int GetInt(std::string_view key, int value = 0);
    static float GetFloat(std::string_view key, float value = 0.f);
    static std::string GetString(std::string_view key, std::string_view value = {});
    static bool GetBool(std::string_view key, bool value = false);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    // Stored integer (0 when absent) plus / minus value, stopping at the ends of the 32-bit range.
    static void IncreaseInt(std::string_view key, int value);
    static void DecreaseInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    // Whether the key holds a string; asking logs nothing, where a GetString of an integer does.
    static bool HasString(std::string_view key);
    static void Remove(std::string_view key);
    // Deletes every key and writes the empty store at once.
    static void Clear();
    // Writes the store to disk; false (and an error in the log) when that failed. Inside a
    // Transaction it is put off to the transaction's end and answers true. Nothing changed since
    // the last write: the disk holds it already, nothing is written.
    static bool Save();
    // Writes of the store since the process started: a write makes a file and allocates, which
    // whoever measures the frames around one needs to know.
    static std::uint64_t saveCount();

    // The engine store behind the wrapper.
    static engine::prefs::PrefsStore& store();
    // Called after every write of the store, so a test can look at the disk between the writes of
    // one action (what a kill there would leave). Empty: nothing is called.
    static void SetOnWrite(std::function<void()> onWrite);
    // Drops the open store (unsaved changes with it) and the folder, so the next use opens it again.
    // Registered with the ResetRegistry; a test that reopens the store alone calls it itself.
    static void Reset();
};

}  // namespace Tavrin::Managers
