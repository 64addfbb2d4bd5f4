#pragma once

#include <QHash>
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

// Answers from a table of files, and counts the reads.
class FakePropertyListReader final : public PropertyListReader {
public:
    void setFile(const QString& filePath, const QVariantMap& contents) { m_files.insert(filePath, contents); }
    int readCount() const { return m_readCount; }

    std::optional<QVariantMap> read(const QString& filePath) const override
    {
        ++m_readCount;
        const auto found = m_files.constFind(filePath);
        if (found == m_files.cend())
            return std::nullopt;
        return *found;
    }

private:
    QHash<QString, QVariantMap> m_files;
    mutable int m_readCount = 0;
};
