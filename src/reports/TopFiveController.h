#pragma once

#include "reports/TopFive.h"

#include <QLabel>
#include <QList>

#include <memory>

class TopFiveViewModel;

// One top-five card of the dashboard: its title and total in the band, then five rows with a name
// and a value (a time or a share, by a setting) and the other figure as the row's tooltip.
class TopFiveController : public TopFive {
    Q_OBJECT
public:
    static constexpr int cardWidth = 170;
    static constexpr int cardHeight = 202;

    explicit TopFiveController(QWidget* parent = nullptr);
    ~TopFiveController() override;

    // Productivity 1, 0 or -1 picks the title and the band's colour; set before the view model.
    int productivity() const { return m_productivity; }
    void setProductivity(int productivity);
    void setViewModel(std::unique_ptr<TopFiveViewModel> viewModel);
    TopFiveViewModel* viewModel() const { return m_viewModel.get(); }

    // Recomputes the texts from the Model's totals.
    void updateData();

    QLabel* productivityTitle() const { return m_productivityTitle; }
    QLabel* totalTime() const { return m_totalTime; }
    const QList<QLabel*>& nameLabels() const { return m_names; }
    const QList<QLabel*>& percentLabels() const { return m_percents; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTexts();
    void layoutLabels();

    int m_productivity = 0;
    std::unique_ptr<TopFiveViewModel> m_viewModel;
    QLabel* m_productivityTitle;
    QLabel* m_totalTime;
    QList<QLabel*> m_names;
    QList<QLabel*> m_percents;
    QList<QString> m_fullNames;
    QString m_productivityTitleText;
};
