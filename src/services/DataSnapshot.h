#pragma once
// A value read from the database at one path: absent is a state of its own (Exists() false), children
// come in the server's order, and numbers read as JSON numbers or their decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/DbTree.h"

namespace services {

class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string path, dbtree::Json value);

    const std::string& Path() const { return path_; }
    std::string Key() const;  // the last key of the path ("" at the root)
    bool Exists() const { return !value_.is_null(); }
    const dbtree::Json& Value() const { return value_; }
    bool HasChild(const std::string& relativePath) const;
    DataSnapshot Child(const std::string& relativePath) const;
    std::vector<DataSnapshot> Children() const;
    std::optional<std::int64_t> AsInteger() const { return dbtree::AsInteger(value_); }
    std::optional<std::string> AsText() const { return dbtree::AsText(value_); }

private:
    std::string path_;
    dbtree::Json value_;
};

}  // namespace services
