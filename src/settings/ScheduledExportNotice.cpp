/*
 * Sends one notice when a scheduled export starts failing and one when it next succeeds, with
 * m_failing deciding which call speaks, so repeated failed() or written() calls in the same state
 * return without notifying.
 */
#include "settings/ScheduledExportNotice.h"

#include "core/Localizer.h"
#include "core/UserNotifier.h"

#include <QDir>

ScheduledExportNotice::ScheduledExportNotice(std::shared_ptr<UserNotifier> notifier) : m_notifier(std::move(notifier))
{
}

void ScheduledExportNotice::failed(const QString& folder)
{
    if (m_failing)
        return;
    // The flag is set before delivering, so later failures stay silent even when no notifier
    // exists.
    m_failing = true;
    if (m_notifier)
        m_notifier->deliver(
            Localizer::text(QStringLiteral("notifications.export-failed.title")),
            Localizer::text(QStringLiteral("notifications.export-failed.text")).arg(QDir::toNativeSeparators(folder)));
}

void ScheduledExportNotice::written(const QString& folder)
{
    if (!m_failing)
        return;
    m_failing = false;
    if (m_notifier)
        m_notifier->deliver(Localizer::text(QStringLiteral("notifications.export-works-again.title")),
                            Localizer::text(QStringLiteral("notifications.export-works-again.text"))
                                .arg(QDir::toNativeSeparators(folder)));
}
