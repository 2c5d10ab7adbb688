#pragma once
// Authored, read-only data records (coin amounts, catalogues); the settings registry
// holds them and finds them by type.
namespace wordhook {

class DataRecord {
  public:
    virtual ~DataRecord() = default;
};

}  // namespace wordhook
