#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Reads an application's property list (the key/value description an application bundle carries).
class PropertyListReader {
public:
    virtual ~PropertyListReader() = default;

    // The dictionary stored in the file, or none.
    virtual std::optional<QVariantMap> read(const QString& filePath) const = 0;
};

// Linux applications carry no property lists: every read answers none.
class NullPropertyListReader final : public PropertyListReader {
public:
    std::optional<QVariantMap> read(const QString&) const override { return std::nullopt; }
};
