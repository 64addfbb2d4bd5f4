#include "core/totals/ProductivityTotals.h"

namespace {

// A distracting span that starts sooner than this after the end of a focused one breaks the focus.
constexpr qint64 focusBreakGap = 30;

int categoryProductivity(const SingleHistoryRecord& span, const QHash<int, CategoryRecord>& categories)
{
    const auto it = categories.constFind(span.activityRecord().categoryId());
    return it == categories.cend() ? 0 : it->productivity();
}

} // namespace

ProductivityTotals::ProductivityTotals(qint64 startTime, qint64 duration)
    : m_startTime(startTime), m_endTime(startTime + duration)
{
}

void ProductivityTotals::setProductive(qint64 seconds)
{
    if (!m_sealed)
        m_productive = seconds;
}

void ProductivityTotals::setNeutral(qint64 seconds)
{
    if (!m_sealed)
        m_neutral = seconds;
}

void ProductivityTotals::setDistractive(qint64 seconds)
{
    if (!m_sealed)
        m_distractive = seconds;
}

qint64 ProductivityTotals::allProjectsSum() const
{
    qint64 total = 0;
    for (const qint64 seconds : m_projectSums)
        total += seconds;
    return total;
}

void ProductivityTotals::addDuration(qint64 seconds, int projectId)
{
    if (projectId == -1)
        return;
    m_projectSums[projectId] += seconds;
}

void ProductivityTotals::addHistory(const SingleHistoryRecord& span, const QHash<int, CategoryRecord>& categories)
{
    if (m_sealed)
        return;
    const SingleHistoryRecord* last = m_history.isEmpty() ? nullptr : &m_history.constLast();
    const bool closeAfterFocus = last && last->time() && span.time() &&
                                 span.time()->start() - last->time()->end() < focusBreakGap &&
                                 categoryProductivity(*last, categories) != -1;
    m_history.append(span);
    if (closeAfterFocus && categoryProductivity(span, categories) == -1)
        ++m_focusCount;
}

void ProductivityTotals::seal()
{
    m_sealed = true;
    const qint64 focused = m_productive + m_neutral;
    // Integer division truncates toward zero, exactly and at any size.
    m_averageFocus = m_focusCount <= 0 ? focused : focused / m_focusCount;
}

float ProductivityTotals::fractionOfSum(qint64 part) const
{
    const qint64 total = sum();
    if (total <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(part) / static_cast<double>(total));
}
