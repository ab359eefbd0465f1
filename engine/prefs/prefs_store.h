#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/save_text.h"

// The preference store: 32-bit integers, floats and strings under string keys, kept in memory and
// written to one file in the user's data folder only by Save(). Saving is atomic (temp file, fsync,
// rename, fsync of the folder), so a crash leaves either the old file or the new one. Where the file
// system swaps two names at once, the rename is a swap and the replaced file is the next save's temp
// file, so saves do not make and delete a file each. Main thread only.
namespace engine::prefs {

// ---- Data folder ----------------------------------------------------------------------------
// Where saved data lives: `override` when not empty (the app's --data-dir), else
// $XDG_DATA_HOME/tavrin-racer (when set and absolute), else ~/.local/share/tavrin-racer.
// Computes the path only; the store creates it.
std::filesystem::path DataFolder(const std::filesystem::path& override = {});

// ---- Save result ----------------------------------------------------------------------------
// The outcome of a Save: on failure the file on disk is the previous good one and error says why.
struct [[nodiscard]] SaveResult {
    bool ok = true;
    std::string error;
    // Nothing had changed since the last good write, so the file was left as it is.
    bool unchanged = false;
    explicit operator bool() const { return ok; }
};

// Where a simulated crash stops a Save, in the order a Save goes.
enum class CrashPoint {
    MidWrite,          // half of the temp file written
    BeforeSync,        // temp file written, not flushed to disk
    BeforeRename,      // temp file complete and flushed, old file still in place
    BeforeFolderSync,  // renamed, folder entry not yet flushed
};

class PrefsStore {
  public:
    static constexpr std::string_view kFileName = "prefs.json";
    // A larger file is not a save this game wrote; it is moved aside unread.
    static constexpr long kMaxFileBytes = 64L << 20;

    // ---- Lifetime ---------------------------------------------------------------------------
    // Opens the store in folder (created when missing) and loads its file. A corrupt, truncated,
    // unreadable, oversized or not regular file (a folder, a FIFO, a device) is moved aside next to it
    // (prefs.json.corrupt-<UTC time>), logged as a warning, and the store starts empty. A single value
    // that cannot be read (malformed, of an unknown type, an integer beyond 32 bits) is left out
    // alone with a warning, and the file is copied aside as on a type mismatch. Never throws for
    // I/O; Save reports what went wrong.
    explicit PrefsStore(std::filesystem::path folder);
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // ---- Values (memory only) -----------------------------------------------------------------
    // The stored value, or fallback when the key is absent or holds another type. A key of another
    // type is a save this build does not understand: it is logged as a warning and, once per open,
    // the file on disk is copied aside (prefs.json.mismatch-<UTC time>) before a save can replace it.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Stores the value under key, replacing whatever the key held.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Whether the key holds a value of any type.
    bool Has(std::string_view key) const;
    // Whether the key holds a string (asking is not a mismatch).
    bool HasString(std::string_view key) const;
    void Remove(std::string_view key);
    // Removes every key (memory only, like every change until Save).
    void Clear();
    std::size_t size() const { return values_.size(); }

    // ---- Disk -------------------------------------------------------------------------------
    // Writes the whole store atomically. Failures are logged and returned, never thrown. A store
    // that holds what its last good write (or a clean open) put on disk writes nothing.
    SaveResult Save();
    // Whether the store differs from the file it last wrote or read cleanly.
    bool unsaved() const { return unsaved_; }
    // Process-wide, asked before every save: nullopt lets it write, a reason refuses it (a copy
    // that holds no lock on its folder, or lost it, must not write there). Empty: every save may.
    using SaveGate = std::function<std::optional<std::string>(const std::filesystem::path& folder)>;
    static void SetSaveGate(SaveGate gate);
    // Process-wide, told the outcome of every save, refused ones included, so the player can be
    // shown that progress is not kept.
    using SaveObserver = std::function<void(const SaveResult& result)>;
    static void SetSaveObserver(SaveObserver observer);
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }
    // Where opening moved a bad file; empty when it did not.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // Where a type mismatch or an unreadable value copied the file; empty when none did.
    const std::filesystem::path& mismatchCopy() const { return mismatchCopy_; }

    // ---- Tests ------------------------------------------------------------------------------
    // The next Save stops at point as if the process died there: it returns a failure and leaves
    // behind whatever a real crash would.
    void SimulateCrashForTests(CrashPoint point) { crashAt_ = point; }

  private:
    void Load();
    SaveResult Write();
    // The temp file, open for writing from its start; -1 with errno when it cannot be made. lastSave:
    // the temp file holds the save before the last one, swapped out whole, and may be written over.
    int OpenTemp(bool lastSave) const;
    void MoveAside(const std::string& reason);
    SaveResult Fail(std::string error) const;
    template <class T>
    const T* Find(std::string_view key) const;
    void OnTypeMismatch(std::string_view key, std::string_view expected) const;
    // Copies the file on disk aside once per open, before a save can replace what this build
    // could not read.
    void KeepCopy() const;
    // ", the saved file is kept as <name>" once a copy was made; empty before.
    std::string KeptCopyNote() const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path temp_;
    std::filesystem::path movedAside_;
    // Set when a file exists that could neither be read nor moved aside: Save must not replace it.
    bool protectFile_ = false;
    std::optional<CrashPoint> crashAt_;
    // Cleared by a clean open and each good write, set by any change of a value.
    bool unsaved_ = true;
    // The last save swapped its file in and flushed the folder: the temp file is the one it replaced.
    bool tempIsLastSave_ = false;
    std::string lastRefusal_;  // the gate's last reason, said once
    // Where the file was copied on the first type mismatch; empty until then.
    mutable std::filesystem::path mismatchCopy_;
    StoredValues values_;
    std::string saveText_;  // the last save's text; its buffer is the next one's
};

}  // namespace engine::prefs
