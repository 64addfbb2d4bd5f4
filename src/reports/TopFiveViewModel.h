#pragma once

#include "shell/base/CommonViewModel.h"

#include <QString>

#include <array>

// One row of a top-five card: what it names, the value shown beside it and the row's tooltip.
struct TopFiveRow {
    QString name;
    QString text;
    QString tooltip;

    friend bool operator==(const TopFiveRow&, const TopFiveRow&) = default;
};

// The texts of one top-five card: the five activities (or, by a setting, categories) with the most
// time of one productivity in the shared report range, with each one's time and its share of all
// recorded time of the period, and the card's total.
class TopFiveViewModel : public CommonViewModel {
    Q_OBJECT
public:
    static constexpr int rowCount = 5;

    // Productivity 1, 0 or -1; fixed for the card's life.
    TopFiveViewModel(Model& model, int productivity, QObject* parent = nullptr);

    int productivity() const { return m_productivity; }
    const QString& totalTime() const { return m_totalTime; }
    const std::array<TopFiveRow, rowCount>& rows() const { return m_rows; }

    // Recomputes every text from the Model's totals and settings.
    void updateTops();

signals:
    void textsChanged();

private:
    struct Entry {
        QString name;
        qint64 seconds = 0;
    };
    QList<Entry> categoryEntries(qint64& total) const;
    QList<Entry> activityEntries() const;

    int m_productivity;
    QString m_totalTime;
    std::array<TopFiveRow, rowCount> m_rows;
};
