#pragma once

// What the disk holds after each write of the store: the states a kill between two writes of one
// action would leave for the next start.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "framework/managers/storage_manager.h"

namespace tavrin::test {

// Saved integers by key; a key not on disk reads as INT_MIN.
using SavedInts = std::map<std::string, int>;

inline SavedInts SavedOnDisk(const std::vector<std::string>& keys) {
    engine::prefs::PrefsStore disk(Tavrin::Managers::StorageManager::store().folder());
    SavedInts values;
    for (const std::string& key : keys) values[key] = disk.GetInt(key, INT_MIN);
    return values;
}

inline std::string Describe(const SavedInts& values) {
    std::string text;
    for (const auto& [key, value] : values)
        text += (text.empty() ? "" : ", ") + key + " " + (value == INT_MIN ? "-" : std::to_string(value));
    return text;
}

// While it lives, the keys' saved values after every write of the store.
class DiskWrites {
  public:
    explicit DiskWrites(std::vector<std::string> keys) : keys_(std::move(keys)) {
        Tavrin::Managers::StorageManager::SetOnWrite([this] { writes_.push_back(SavedOnDisk(keys_)); });
    }
    ~DiskWrites() { Tavrin::Managers::StorageManager::SetOnWrite(nullptr); }
    DiskWrites(const DiskWrites&) = delete;
    DiskWrites& operator=(const DiskWrites&) = delete;

    const std::vector<SavedInts>& writes() const { return writes_; }
    const std::vector<std::string>& keys() const { return keys_; }

    // Every write left the action's state before it or after it whole, and the last one after it.
    void ExpectAllOrNothing(const SavedInts& before, const SavedInts& after) const {
        ASSERT_FALSE(writes_.empty()) << "the action reached the disk";
        for (std::size_t i = 0; i < writes_.size(); ++i)
            EXPECT_TRUE(writes_[i] == before || writes_[i] == after)
                << "write " << i + 1 << " of " << writes_.size() << " left " << Describe(writes_[i])
                << "\n  before: " << Describe(before) << "\n  after:  " << Describe(after);
        EXPECT_EQ(Describe(writes_.back()), Describe(after));
    }

  private:
    std::vector<std::string> keys_;
    std::vector<SavedInts> writes_;
};

}  // namespace tavrin::test
