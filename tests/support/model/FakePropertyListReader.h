/*
 * Returns the contents set for a path, or nothing for any other path, and counts every read.
 */
#pragma once

#include "platform/PropertyListReader.h"

#include <QHash>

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
    // Mutable so the const read can count. Misses are counted as well.
    mutable int m_readCount = 0;
};
