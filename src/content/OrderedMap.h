#pragma once
// A map that enumerates in insertion order with constant-time lookup: every map of the content
// and user data is walked in the order its entries were added (first entry, JSON member order),
// which a hash map's iteration order must never decide.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ordered_map_detail {

// Text keys are looked up by std::string_view without building a std::string.
template <class K>
struct Hash : std::hash<K> {};
template <>
struct Hash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class K>
using Lookup = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;

}  // namespace ordered_map_detail

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using LookupKey = ordered_map_detail::Lookup<K>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries)
            Insert(e.first, e.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool contains(LookupKey key) const { return index_.find(key) != index_.end(); }

    // The value under `key`, or nullptr.
    V* Find(LookupKey key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(LookupKey key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Adds key → value at the end; false (and nothing changed) when the key is already present.
    bool Insert(K key, V value) {
        if (!index_.try_emplace(key, entries_.size()).second)
            return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // The value under `key`, added at the end (value-initialised) when missing.
    V& operator[](const K& key) {
        if (V* v = Find(key))
            return *v;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    // Removes `key`; later entries keep their order. Linear in the entries after it.
    bool Erase(LookupKey key) {
        const auto it = index_.find(key);
        if (it == index_.end())
            return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i)
            index_[entries_[i].first] = i;
        return true;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, ordered_map_detail::Hash<K>, std::equal_to<>> index_;
};
