// The CPU time another process has taken so far, read from the outside.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace ProcessCpu {

// User plus system CPU seconds of a process so far, in clock ticks.
inline double tickedSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold blanks, start past its closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

// CPU seconds the process's threads have run so far, to the nanosecond (the scheduler's own account;
// /proc/<pid>/stat counts in 10 ms ticks, too coarse for a program that runs a few ms a minute).
inline double seconds(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double nanoseconds = 0;
    bool read = false;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly)) {
            nanoseconds += schedstat.readAll().split(' ').value(0).toDouble();
            read = true;
        }
    }
    return read ? nanoseconds / 1e9 : tickedSeconds(pid);
}

} // namespace ProcessCpu
