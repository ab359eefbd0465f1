#include "engine/prefs/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/data/float_format.h"
#include "engine/data/nesting.h"
#include "engine/prefs/regular_file.h"

namespace engine::prefs {
namespace fs = std::filesystem;
// Sorted objects: a save of many keys parses and writes in n log n (an insertion-ordered object
// looks every key up linearly).
using Json = nlohmann::json;

namespace {

constexpr std::string_view kAppFolder = "tavrin-racer";
constexpr int kFormatVersion = 1;

std::string Errno(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_number()) return engine::data::NarrowToFloat(json.get<double>());
    if (json == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (json == "inf") return std::numeric_limits<float>::infinity();
    if (json == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// A stored entry is {"<type>": value}. What it holds, or nothing with why it cannot be read.
std::optional<StoredValue> ReadValue(const Json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 1) {
        why = "is not one typed value";
        return std::nullopt;
    }
    const auto only = entry.begin();
    const std::string& type = only.key();
    const Json& json = only.value();
    if (type == "int") {
        if (!json.is_number_integer()) {
            why = "is not a whole number";
            return std::nullopt;
        }
        // Unsigned first: a number past the signed 64-bit range would wrap when read as signed.
        const bool inRange = json.is_number_unsigned()
                                 ? std::in_range<std::int32_t>(json.get<std::uint64_t>())
                                 : std::in_range<std::int32_t>(json.get<std::int64_t>());
        if (!inRange) {
            why = "is outside the 32-bit integers";
            return std::nullopt;
        }
        return StoredValue(json.get<std::int32_t>());
    }
    if (type == "float") {
        if (std::optional<float> number = FloatFromJson(json)) return StoredValue(*number);
        why = "is not a number";
        return std::nullopt;
    }
    if (type == "string") {
        if (json.is_string()) return StoredValue(json.get<std::string>());
        why = "is not text";
        return std::nullopt;
    }
    why = "has the unknown type \"" + type.substr(0, 32) + "\"";
    return std::nullopt;
}

// Writes all of text to fd, through short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

fs::path DataFolder(const fs::path& override) {
    if (!override.empty()) return override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kAppFolder;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        if (const passwd* user = getpwuid(getuid()); user != nullptr) home = user->pw_dir;
    }
    if (home == nullptr || *home == '\0') return fs::current_path() / ".local/share" / kAppFolder;
    return fs::path(home) / ".local/share" / kAppFolder;
}

PrefsStore::PrefsStore(fs::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / kFileName),
      temp_(folder_ / (std::string(kFileName) + ".tmp")) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) spdlog::error("cannot create the data folder {}: {}", folder_.string(), error.message());
    // A temp file is only ever an unfinished save; the real file is still the good one.
    fs::remove(temp_, error);
    Load();
}

void PrefsStore::Load() {
    std::error_code error;
    // symlink_status, so a dangling link is a bad file to move aside rather than no file.
    const fs::file_status status = fs::symlink_status(file_, error);
    if (status.type() == fs::file_type::not_found) return;
    if (error) {
        spdlog::error("cannot look for the preferences file {}: {}", file_.string(), error.message());
        protectFile_ = true;
        return;
    }
    std::string text;
    if (std::optional<std::string> problem = ReadRegularFile(file_, kMaxFileBytes, text))
        return MoveAside(*problem);
    if (text.empty()) return MoveAside("it is empty");
    if (engine::data::NestedDeeperThan(text, engine::data::kMaxNestingDepth))
        return MoveAside("it is nested too deeply");

    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return MoveAside("it is not valid JSON (truncated?)");
    auto version = root.is_object() ? root.find("version") : root.end();
    auto stored = root.is_object() ? root.find("values") : root.end();
    if (version == root.end() || *version != kFormatVersion || stored == root.end() || !stored->is_object()) {
        return MoveAside("it is not a version " + std::to_string(kFormatVersion) + " preferences file");
    }
    StoredValues loaded;
    std::vector<std::pair<std::string, std::string>> unreadable;  // key, why
    for (const auto& [key, entry] : stored->items()) {
        std::string why;
        if (std::optional<StoredValue> value = ReadValue(entry, why))
            loaded.emplace(key, std::move(*value));
        else
            unreadable.emplace_back(key, std::move(why));
    }
    values_ = std::move(loaded);
    // One bad value costs that key alone: it reads as absent, and the file is kept as it was
    // before a save can drop the key.
    if (unreadable.empty()) {
        unsaved_ = false;
        return;
    }
    KeepCopy();
    for (const auto& [key, why] : unreadable)
        spdlog::warn("the preference \"{}\" {}; using the default{}", key, why, KeptCopyNote());
}

void PrefsStore::MoveAside(const std::string& reason) {
    fs::path target = folder_ / (std::string(kFileName) + ".corrupt-" + UtcStamp());
    std::error_code error;
    for (int n = 2; fs::exists(target, error); ++n)
        target = folder_ / (std::string(kFileName) + ".corrupt-" + UtcStamp() + "-" + std::to_string(n));
    fs::rename(file_, target, error);
    if (error) {
        protectFile_ = true;
        spdlog::error(
            "the preferences file {} is unusable ({}) and cannot be moved aside ({}); starting on defaults "
            "and leaving it untouched",
            file_.string(), reason, error.message());
        return;
    }
    movedAside_ = target;
    spdlog::warn("the preferences file {} is unusable ({}); kept it as {} and started on defaults",
                 file_.string(), reason, target.filename().string());
}

template <class T>
const T* PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    if (value == nullptr)
        OnTypeMismatch(key, std::is_same_v<T, std::int32_t> ? "int"
                            : std::is_same_v<T, float>      ? "float"
                                                            : "string");
    return value;
}

void PrefsStore::KeepCopy() const {
    std::error_code error;
    if (!mismatchCopy_.empty() || !fs::is_regular_file(file_, error)) return;
    fs::path target = folder_ / (std::string(kFileName) + ".mismatch-" + UtcStamp());
    for (int n = 2; fs::exists(target, error); ++n)
        target = folder_ / (std::string(kFileName) + ".mismatch-" + UtcStamp() + "-" + std::to_string(n));
    if (fs::copy_file(file_, target, error)) mismatchCopy_ = target;
}

std::string PrefsStore::KeptCopyNote() const {
    return mismatchCopy_.empty() ? std::string()
                                 : ", the saved file is kept as " + mismatchCopy_.filename().string();
}

void PrefsStore::OnTypeMismatch(std::string_view key, std::string_view expected) const {
    KeepCopy();
    spdlog::warn("the preference \"{}\" is not of type {}; using the default{}", key, expected,
                 KeptCopyNote());
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const std::int32_t* value = Find<std::int32_t>(key);
    return value ? *value : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

// A key already stored keeps its node: a value set every race costs no allocation. Setting the
// value a key holds already changes nothing to save.
void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    if (auto it = values_.find(key); it == values_.end())
        values_.emplace(std::string(key), value);
    else if (const auto* held = std::get_if<std::int32_t>(&it->second); held && *held == value)
        return;
    else
        it->second = value;
    unsaved_ = true;
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    // Compared as bits: NaN is unchanged by NaN, and -0 differs from 0 in the file.
    if (auto it = values_.find(key); it == values_.end())
        values_.emplace(std::string(key), value);
    else if (const auto* held = std::get_if<float>(&it->second);
             held && std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value))
        return;
    else
        it->second = value;
    unsaved_ = true;
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        if (*text == value) return;
        text->assign(value);
    } else {
        it->second = std::string(value);
    }
    unsaved_ = true;
}

bool PrefsStore::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool PrefsStore::HasString(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void PrefsStore::Remove(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        unsaved_ = true;
    }
}

void PrefsStore::Clear() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_ = true;
}

SaveResult PrefsStore::Fail(std::string error) const {
    spdlog::error("saving preferences to {} failed: {}", file_.string(), error);
    return SaveResult{false, std::move(error)};
}

namespace {

PrefsStore::SaveGate& Gate() {
    static PrefsStore::SaveGate gate;
    return gate;
}

PrefsStore::SaveObserver& Observer() {
    static PrefsStore::SaveObserver observer;
    return observer;
}

}  // namespace

void PrefsStore::SetSaveGate(SaveGate gate) {
    Gate() = std::move(gate);
}

void PrefsStore::SetSaveObserver(SaveObserver observer) {
    Observer() = std::move(observer);
}

SaveResult PrefsStore::Save() {
    SaveResult result;
    if (!unsaved_ && !crashAt_) {
        // The file already holds every value: writing it again would only cost two flushes.
        result.unchanged = true;
    } else if (std::optional<std::string> refused = Gate() ? Gate()(folder_) : std::nullopt) {
        crashAt_.reset();
        // The same refusal at every save is said once.
        if (*refused != lastRefusal_)
            spdlog::error("saving preferences to {} is refused: {}", file_.string(), *refused);
        lastRefusal_ = *refused;
        result = SaveResult{false, std::move(*refused)};
    } else {
        lastRefusal_.clear();
        result = Write();
        if (result.ok) unsaved_ = false;
    }
    if (Observer()) Observer()(result);
    return result;
}

SaveResult PrefsStore::Write() {
    std::optional<CrashPoint> crash = std::exchange(crashAt_, std::nullopt);
    if (protectFile_)
        return Fail("the existing file could not be read or moved aside, so it is not replaced");

    // Strings are bytes to the store; text that is not UTF-8 is saved with replacement characters
    // rather than stopping the save.
    WriteSaveText(values_, kFormatVersion, saveText_);
    const std::string& text = saveText_;

    std::error_code folderError;
    fs::create_directories(folder_, folderError);
    int fd = OpenTemp(std::exchange(tempIsLastSave_, false));
    if (fd < 0) return Fail(Errno("cannot create", temp_));
    auto abandon = [&](std::string error) {
        ::close(fd);
        ::unlink(temp_.c_str());
        return Fail(std::move(error));
    };
    if (crash == CrashPoint::MidWrite) {
        (void)WriteAll(fd, std::string_view(text).substr(0, text.size() / 2));
        ::close(fd);
        return SaveResult{false, "simulated crash while writing"};
    }
    // A reused temp file is written over in place and cut to the new length after: emptying it
    // first would free its blocks only for the write to take them again.
    if (!WriteAll(fd, text) || ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
        return abandon(Errno("cannot write", temp_));
    if (crash == CrashPoint::BeforeSync) {
        ::close(fd);
        return SaveResult{false, "simulated crash before the flush"};
    }
    if (::fsync(fd) != 0) return abandon(Errno("cannot flush", temp_));
    if (::close(fd) != 0) {
        ::unlink(temp_.c_str());
        return Fail(Errno("cannot close", temp_));
    }
    if (crash == CrashPoint::BeforeRename) return SaveResult{false, "simulated crash before the rename"};
    // Swapped rather than renamed over, where the file system can: the file it replaces is kept as
    // the next save's temp file instead of being deleted, and a new file made for every save.
    const bool swapped = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) == 0;
    if (!swapped && ::rename(temp_.c_str(), file_.c_str()) != 0) {
        std::string error = Errno("cannot replace", file_);
        ::unlink(temp_.c_str());
        return Fail(std::move(error));
    }
    if (crash == CrashPoint::BeforeFolderSync)
        return SaveResult{false, "simulated crash before the folder flush"};
    // The rename is only durable once the folder entry is on disk too.
    int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Fail(Errno("cannot open folder", folder_));
    int synced = ::fsync(folderFd);
    ::close(folderFd);
    if (synced != 0) return Fail(Errno("cannot flush folder", folder_));
    // Only now is the swap on disk: before, the temp file may still be what the file names after a
    // power cut, and must not be written over.
    tempIsLastSave_ = swapped;
    return SaveResult{};
}

int PrefsStore::OpenTemp(bool lastSave) const {
    if (lastSave) {
        // Written over only while it is that file alone: no link or second name of the save file
        // (someone's copy with ln), nothing but a regular file.
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1)
            return fd;
        if (fd >= 0) ::close(fd);
    }
    // Whatever is there is a left-over; a new file, so nothing it links to is truncated.
    ::unlink(temp_.c_str());
    return ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
}

}  // namespace engine::prefs
