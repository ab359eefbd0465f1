#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Tavrin {

// In place, as a random cyclic permutation: with two or more elements none stays where it was.
template <class T>
void Shuffle(std::span<T> items) {
    for (std::size_t i = items.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(items[i], items[j]);
    }
}

template <class T>
void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items));
}

// A new vector of the same elements ordered by one random key per element; the input stays.
template <class T>
std::vector<T> Shuffled(std::span<const T> items) {
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(engine::Random::Range(0, INT32_MAX), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> result;
    result.reserve(items.size());
    for (const auto& key : keys) result.push_back(items[key.second]);
    return result;
}

namespace Detail {
inline void CheckRandomPick(std::size_t count) {
    if (count == 0) throw std::out_of_range("Index was out of range: random pick from an empty collection.");
}
}  // namespace Detail

// A uniformly chosen element; an empty collection is an index error.
template <class T>
T& RandomElement(std::span<T> items) {
    Detail::CheckRandomPick(items.size());
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

// The same, drawn from a stream of its own instead of the game's.
template <class T>
const T& RandomElement(const std::vector<T>& items, engine::RandomStream& stream) {
    Detail::CheckRandomPick(items.size());
    return items[static_cast<std::size_t>(stream.Range(0, static_cast<int>(items.size())))];
}

template <class T>
T& RandomElement(std::vector<T>& items) {
    return RandomElement(std::span<T>(items));
}

template <class T>
const T& RandomElement(const std::vector<T>& items) {
    return RandomElement(std::span<const T>(items));
}

// Keys with one or more values each; keys keep the order in which they were first added.
class QueryParameters {
  public:
    using Entry = std::pair<std::string, std::vector<std::string>>;
    QueryParameters() = default;
    QueryParameters(std::initializer_list<std::pair<std::string, std::string>> pairs);
    // Appends a value to key; a new key goes after the others.
    void Add(std::string_view key, std::string value);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// "?key=value&..." in key order and, within a key, value order; keys and values percent-encoded
// (UTF-8; all but A-Z a-z 0-9 - . _ ~). No parameters give "?".
std::string ToQueryString(const QueryParameters& parameters);
// Percent-encoding of one key or value, as above.
std::string PercentEncode(std::string_view text);

}  // namespace Tavrin
