/*
 * Lays out the labels of one top-five card: a title and total in the band, then a name and value
 * in each of the five row bands that TopFive defines. Texts come from the view model through its
 * textsChanged signal. Every change of text or size reruns the same layout, so names are elided
 * again against the current widths.
 */
#include "reports/TopFiveController.h"

#include "core/Localizer.h"
#include "reports/ReportLabel.h"
#include "reports/TopFiveViewModel.h"
#include "shell/kit/ThemeManager.h"

namespace {

constexpr int sideMargin = 10;
constexpr int gap = 6;

} // namespace

TopFiveController::TopFiveController(QWidget* parent) : TopFive(parent)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // The title, the total and the values are set in the medium weight, the names in the regular one.
    m_productivityTitle = ReportLabel::make(this, 11, 4, theme.generalText());
    m_totalTime = ReportLabel::make(this, 11, 4, theme.generalText(), Qt::AlignRight | Qt::AlignVCenter);
    // Five rows match TopFiveViewModel::rowCount. Full names are kept apart because the labels
    // show only the elided text.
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
    // The table is indexed by productivity + 1, so −1 gives distractive, 0 neutral and 1
    // productive.
    const std::pair<const QColor*, const char*> looks[] = {
        {&theme.lightDistractive(), "dashboard.top.distractive"},
        {&theme.lightNeutral(), "dashboard.top.neutral"},
        {&theme.lightProductive(), "dashboard.top.productive"},
    };
    // A value outside −1…1 is still stored, but the band colour and title stay as they were.
    if (productivity < -1 || productivity > 1)
        return;
    const auto& [color, titleKey] = looks[productivity + 1];
    setTitleBackgroundColor(*color);
    m_productivityTitleText = Localizer::text(QString::fromLatin1(titleKey));
    // The new title must be elided against the total's width.
    layoutLabels();
}

void TopFiveController::setViewModel(std::unique_ptr<TopFiveViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    // Only a non-null view model is connected. Destroying the previous view model drops its
    // connection.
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
    // m_names always holds five labels, the same count as the view model's rows array.
    for (int i = 0; i < m_names.size(); ++i) {
        const TopFiveRow& row = rows[size_t(i)];
        m_fullNames[i] = row.name;
        m_percents[i]->setText(row.text);
        m_names[i]->setToolTip(row.tooltip);
        m_percents[i]->setToolTip(row.tooltip);
    }
    // The new values change their widths, so the names are elided again.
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
    // A value takes the width its text needs, and the name beside it all the rest of the card, so a
    // name is cut only where the card has no more room for it.
    const auto placeRow = [this, inner](QLabel& name, QLabel& value, const QString& fullName, int top, int height) {
        // The value's width is its text's advance plus one point, capped at the inner width. An
        // empty value takes no room and gets no gap.
        const int valueWidth =
            value.text().isEmpty() ? 0 : qMin(inner, value.fontMetrics().horizontalAdvance(value.text()) + 1);
        // On the 170-point card the inner width is 150. A 40-point value gets 41 points, and its
        // name gets 150 − 41 − 6 = 103.
        const int nameWidth = qMax(0, inner - valueWidth - (valueWidth > 0 ? gap : 0));
        name.setGeometry(sideMargin, top, nameWidth, height);
        // The value ends 10 points inside the card's right edge.
        value.setGeometry(width() - sideMargin - valueWidth, top, valueWidth, height);
        // A longer name ends in an ellipsis.
        name.setText(name.fontMetrics().elidedText(fullName, Qt::ElideRight, nameWidth));
    };
    // The title row fills the 30-point band at the top.
    placeRow(*m_productivityTitle, *m_totalTime, m_productivityTitleText, 0, titleBandHeight);
    for (int i = 0; i < m_names.size(); ++i) {
        const QRect row = rowRect(i);
        placeRow(*m_names[i], *m_percents[i], m_fullNames[i], row.top(), row.height());
    }
}
