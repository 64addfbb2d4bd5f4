#include "reports/TopFiveController.h"

#include "core/Localizer.h"
#include "reports/ReportLabel.h"
#include "reports/TopFiveViewModel.h"
#include "shell/kit/ThemeManager.h"

namespace {

constexpr int sideMargin = 10;
constexpr int valueWidth = 58;
constexpr int gap = 6;

} // namespace

TopFiveController::TopFiveController(QWidget* parent) : TopFive(parent)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // The title, the total and the values are set in the medium weight, the names in the regular one.
    m_productivityTitle = ReportLabel::make(this, 11, 4, theme.generalText());
    m_totalTime = ReportLabel::make(this, 11, 4, theme.generalText(), Qt::AlignRight | Qt::AlignVCenter);
    for (int row = 0; row < 5; ++row) {
        m_names.append(ReportLabel::make(this, 11, 3, theme.generalText()));
        m_percents.append(ReportLabel::make(this, 11, 4, theme.secondaryText(), Qt::AlignRight | Qt::AlignVCenter));
        m_fullNames.append(QString());
    }
    resize(cardWidth, cardHeight);
    layoutLabels();
}

TopFiveController::~TopFiveController() = default;

void TopFiveController::setProductivity(int productivity)
{
    m_productivity = productivity;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const std::pair<const QColor*, const char*> looks[] = {
        {&theme.lightDistractive(), "dashboard.top.distractive"},
        {&theme.lightNeutral(), "dashboard.top.neutral"},
        {&theme.lightProductive(), "dashboard.top.productive"},
    };
    if (productivity < -1 || productivity > 1)
        return;
    const auto& [color, titleKey] = looks[productivity + 1];
    setTitleBackgroundColor(*color);
    m_productivityTitle->setText(Localizer::text(QString::fromLatin1(titleKey)));
}

void TopFiveController::setViewModel(std::unique_ptr<TopFiveViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    if (m_viewModel)
        connect(m_viewModel.get(), &TopFiveViewModel::textsChanged, this, &TopFiveController::showTexts);
}

void TopFiveController::updateData()
{
    if (m_viewModel)
        m_viewModel->updateTops();
}

void TopFiveController::showTexts()
{
    m_totalTime->setText(m_viewModel->totalTime());
    const auto& rows = m_viewModel->rows();
    for (int i = 0; i < m_names.size(); ++i) {
        const TopFiveRow& row = rows[size_t(i)];
        m_fullNames[i] = row.name;
        m_percents[i]->setText(row.text);
        m_names[i]->setToolTip(row.tooltip);
        m_percents[i]->setToolTip(row.tooltip);
    }
    layoutLabels();
}

void TopFiveController::resizeEvent(QResizeEvent* event)
{
    TopFive::resizeEvent(event);
    layoutLabels();
}

void TopFiveController::layoutLabels()
{
    const int inner = width() - 2 * sideMargin;
    m_productivityTitle->setGeometry(sideMargin, 0, inner - valueWidth - gap, titleBandHeight);
    m_totalTime->setGeometry(width() - sideMargin - valueWidth, 0, valueWidth, titleBandHeight);
    for (int i = 0; i < m_names.size(); ++i) {
        const QRect row = rowRect(i);
        const int nameWidth = inner - valueWidth - gap;
        m_names[i]->setGeometry(sideMargin, row.top(), nameWidth, row.height());
        m_percents[i]->setGeometry(width() - sideMargin - valueWidth, row.top(), valueWidth, row.height());
        // A long name ends in an ellipsis.
        m_names[i]->setText(m_names[i]->fontMetrics().elidedText(m_fullNames[i], Qt::ElideRight, nameWidth));
    }
}
