/*
 * Keeps log entries aside in a temporary file as their raw bytes and reads them back in the order
 * they came. Entries gather in an in-memory buffer that is written out each time it holds
 * bufferEntries, so memory stays bounded however many are appended. The calls go in order: open,
 * then append for each entry, then holdsAll, then forEach. Once a write fails, m_failed is set:
 * later writes are skipped, holdsAll reports false and forEach refuses to read.
 */
#include "settings/ExportLogSpool.h"

#include "core/Log.h"

#include <algorithm>
#include <type_traits>

namespace {

// Entries moved to and from the file at a time: a few hundred kilobytes.
constexpr std::size_t bufferEntries = 8192;

// The buffer is written and read through reinterpret_cast as plain bytes, which holds only for a
// trivially copyable type.
static_assert(std::is_trivially_copyable_v<ExportLogSpool::LogEntry>, "entries are kept as their bytes");
constexpr qint64 entryBytes = sizeof(ExportLogSpool::LogEntry);

} // namespace

bool ExportLogSpool::open()
{
    if (!m_file.open()) {
        Log::error(QStringLiteral("Can't keep the exported history aside: %1").arg(m_file.errorString()));
        return false;
    }
    // Reserving once lets the buffer fill up to bufferEntries without reallocating.
    m_buffer.reserve(bufferEntries);
    return true;
}

void ExportLogSpool::append(const LogEntry& entry)
{
    m_buffer.push_back(entry);
    ++m_count;
    if (m_buffer.size() >= bufferEntries)
        writeBuffer();
}

bool ExportLogSpool::writeBuffer()
{
    const qint64 bytes = qint64(m_buffer.size()) * entryBytes;
    // After a failure the write is skipped but the buffer is still cleared, so appends keep memory
    // bounded; holdsAll is where the failure surfaces.
    if (!m_failed && m_file.write(reinterpret_cast<const char*>(m_buffer.data()), bytes) != bytes) {
        Log::error(QStringLiteral("Can't keep the exported history aside: %1").arg(m_file.errorString()));
        m_failed = true;
    }
    m_buffer.clear();
    return !m_failed;
}

bool ExportLogSpool::holdsAll()
{
    if (!writeBuffer())
        return false;
    if (!m_file.flush()) {
        Log::error(QStringLiteral("Can't keep the exported history aside: %1").arg(m_file.errorString()));
        m_failed = true;
    }
    return !m_failed;
}

bool ExportLogSpool::forEach(const std::function<void(const LogEntry&)>& visitor)
{
    // The writes left the file position at the end, so reading starts again from byte 0.
    if (m_failed || !m_file.seek(0)) {
        Log::error(QStringLiteral("Can't read the exported history back: %1").arg(m_file.errorString()));
        return false;
    }
    // Sized to a full chunk so read can fill existing elements; 20000 entries come back as 8192,
    // 8192, then 3616.
    m_buffer.resize(bufferEntries);
    for (qint64 left = m_count; left > 0;) {
        const qint64 wanted = std::min<qint64>(left, qint64(bufferEntries));
        if (m_file.read(reinterpret_cast<char*>(m_buffer.data()), wanted * entryBytes) != wanted * entryBytes) {
            Log::error(QStringLiteral("Can't read the exported history back: %1").arg(m_file.errorString()));
            return false;
        }
        for (qint64 index = 0; index < wanted; ++index)
            visitor(m_buffer[std::size_t(index)]);
        left -= wanted;
    }
    // The capacity stays, so a later append does not allocate again.
    m_buffer.clear();
    return true;
}
