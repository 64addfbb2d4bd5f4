#include "platform/ProcessInfo.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <unistd.h>

std::optional<QString> LinuxProcessInfo::executablePath(qint64 processId, QString* errorText) const
{
    const auto fail = [errorText](int error) -> std::optional<QString> {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(error));
        return std::nullopt;
    };
    if (processId <= 0)
        return fail(ESRCH);
    const QByteArray link = "/proc/" + QByteArray::number(processId) + "/exe";
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(link.constData(), buffer.data(), buffer.size());
    if (length < 0)
        return fail(errno);
    if (static_cast<size_t>(length) >= buffer.size())
        return fail(ENAMETOOLONG);
    QString path = QFile::decodeName(QByteArray(buffer.data(), length));
    // A program whose file was replaced (a package upgrade) still runs; the link then carries this
    // suffix, which is no part of the path the program was started from.
    static const QString deletedSuffix = QStringLiteral(" (deleted)");
    if (path.endsWith(deletedSuffix))
        path.chop(deletedSuffix.size());
    return path;
}
