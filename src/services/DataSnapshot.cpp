/*
 * Walks a JSON value by path, building each child as a new snapshot that carries its full path and
 * its own value.
 */
#include "services/DataSnapshot.h"

namespace services {

DataSnapshot::DataSnapshot(std::string path, dbtree::Json value)
    : path_(std::move(path)), value_(std::move(value)) {}

std::string DataSnapshot::Key() const {
    const auto slash = path_.rfind('/');
    // "a/b/c" gives "c"; "a" has no slash and is its own key.
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

DataSnapshot DataSnapshot::Child(const std::string& relativePath) const {
    std::vector<std::string> keys;
    const std::string path = path_.empty() ? relativePath : path_ + "/" + relativePath;
    // A malformed path gives a null value, so HasChild answers false.
    if (!dbtree::SplitPath(relativePath, &keys, nullptr))
        return DataSnapshot(path, dbtree::Json());
    return DataSnapshot(path, dbtree::GetAt(value_, keys));
}

bool DataSnapshot::HasChild(const std::string& relativePath) const {
    return Child(relativePath).Exists();
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    // Text, numbers, arrays and null yield an empty list.
    if (!value_.is_object())
        return out;
    for (auto it = value_.begin(); it != value_.end(); ++it)
        out.emplace_back(path_.empty() ? it.key() : path_ + "/" + it.key(), it.value());
    return out;
}

}  // namespace services
