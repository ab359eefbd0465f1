#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::data {

// Data that does not fit its record: malformed text or a value of the wrong type. The message reads
// `Settings/settings: levels[2].blocks: expected a list`; source and key path are left out when
// unknown or at the top level.
class DataError : public std::runtime_error {
  public:
    DataError(std::string source, std::string keyPath, std::string reason);

    const std::string& source() const { return source_; }
    const std::string& keyPath() const { return keyPath_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string source_;
    std::string keyPath_;
    std::string reason_;
};

// Where a reader stands in the document, so an error can name the key path. Keys are borrowed:
// they come from field tables (static) or fixed component names.
class ReadContext {
  public:
    explicit ReadContext(std::string_view source) : source_(source) {}

    void PushKey(std::string_view key) { path_.push_back({key, kNoIndex}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, index}); }
    void Pop() { path_.pop_back(); }

    std::string_view source() const { return source_; }
    // "levels[2].blocks"; "" at the top level.
    std::string KeyPath() const;
    // Throws DataError for the current key path.
    [[noreturn]] void Fail(std::string reason) const;

  private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    struct Segment {
        std::string_view key;
        std::size_t index;
    };
    std::string_view source_;
    std::vector<Segment> path_;
};

}  // namespace engine::data
