/*
 * Both alert entry points go through answer, which appends to m_shownAlerts and m_alertOwners
 * together so the two lists stay index-aligned. All three panels take their paths from one queue
 * through nextPath, whichever panel asks.
 */
#include "FakeDialogs.h"

int FakeDialogs::runAlert(const Alert& alert)
{
    return answer(alert, nullptr);
}

int FakeDialogs::runAlertOver(QWidget& window, const Alert& alert)
{
    return answer(alert, &window);
}

int FakeDialogs::answer(const Alert& alert, const QWidget* owner)
{
    m_shownAlerts.append(alert);
    m_alertOwners.append(owner);
    if (!m_alertAnswers.isEmpty())
        return m_alertAnswers.takeFirst();
    // With no queued answer, uses the alert's answer for Escape if it has one, otherwise the first
    // button's answer.
    return alert.answerForKey(Qt::Key_Escape).value_or(Alert::answerForButton(0));
}

std::optional<QString> FakeDialogs::openDirectorySelectionPanel()
{
    ++m_directoryPanelCount;
    return nextPath();
}

std::optional<QString> FakeDialogs::openFileSelectionPanel(const QStringList& fileTypes)
{
    m_askedFileTypes.append(fileTypes);
    return nextPath();
}

std::optional<QString> FakeDialogs::runSavePanel(const SavePanelRequest& request)
{
    m_savePanelRequests.append(request);
    const std::optional<QString> path = nextPath();
    // A queued nullopt, like an empty queue, stands for a cancelled panel and skips the suffix
    // handling.
    if (!path)
        return std::nullopt;
    return withAllowedSuffix(*path, request.fileTypes);
}

std::optional<QString> FakeDialogs::nextPath()
{
    if (m_paths.isEmpty())
        return std::nullopt;
    return m_paths.takeFirst();
}
