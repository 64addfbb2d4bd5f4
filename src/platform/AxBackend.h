#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <memory>
#include <variant>

// One element of an application's accessibility tree. Shared ownership stands in for the
// retain/release of the elements: whoever holds a reference keeps the element alive.
class AxElement {
public:
    virtual ~AxElement() = default;
};
using AxElementRef = std::shared_ptr<AxElement>;
using AxElementList = QList<AxElementRef>;

// An attribute's value: nothing, a text, a flag, an element, a list of elements, a point, a size
// or an address.
using AxValue = std::variant<std::monostate, QString, bool, AxElementRef, AxElementList, QPointF, QSizeF, QUrl>;

// Result codes of an attribute read; above 0 means it failed.
namespace AxError {
inline constexpr int success = 0;
inline constexpr int notAvailable = 1;
inline constexpr int noValue = 2;
inline constexpr int invalidElement = 3;
} // namespace AxError

struct AxRead {
    AxValue value;
    int error = AxError::success;

    bool ok() const { return error == AxError::success && !std::holds_alternative<std::monostate>(value); }
};

// The part of a list read from index on, at most maxCount values; other reads pass unchanged.
inline AxRead sliceOfList(AxRead read, int index, int maxCount)
{
    if (const auto* list = std::get_if<AxElementList>(&read.value))
        read.value = list->mid(index, maxCount);
    return read;
}

// Attribute names and roles the tracker compares; the texts are the ones element trees use.
namespace AxAttribute {
inline const QString children = QStringLiteral("AXChildren");
inline const QString role = QStringLiteral("AXRole");
inline const QString subrole = QStringLiteral("AXSubrole");
inline const QString title = QStringLiteral("AXTitle");
inline const QString description = QStringLiteral("AXDescription");
inline const QString value = QStringLiteral("AXValue");
inline const QString roleDescription = QStringLiteral("AXRoleDescription");
inline const QString focusedWindow = QStringLiteral("AXFocusedWindow");
inline const QString windows = QStringLiteral("AXWindows");
inline const QString position = QStringLiteral("AXPosition");
inline const QString size = QStringLiteral("AXSize");
inline const QString manualAccessibility = QStringLiteral("AXManualAccessibility");
inline const QString url = QStringLiteral("AXURL");
inline const QString help = QStringLiteral("AXHelp");
inline const QString focused = QStringLiteral("AXFocused");
inline const QString fullScreen = QStringLiteral("AXFullScreen");
inline const QString document = QStringLiteral("AXDocument");
inline const QString parent = QStringLiteral("AXParent");
} // namespace AxAttribute

namespace AxRole {
inline const QString application = QStringLiteral("AXApplication");
inline const QString window = QStringLiteral("AXWindow");
inline const QString group = QStringLiteral("AXGroup");
inline const QString textField = QStringLiteral("AXTextField");
inline const QString staticText = QStringLiteral("AXStaticText");
inline const QString toolbar = QStringLiteral("AXToolbar");
inline const QString button = QStringLiteral("AXButton");
inline const QString menuButton = QStringLiteral("AXMenuButton");
inline const QString splitGroup = QStringLiteral("AXSplitGroup");
inline const QString tabGroup = QStringLiteral("AXTabGroup");
inline const QString scrollArea = QStringLiteral("AXScrollArea");
inline const QString webArea = QStringLiteral("AXWebArea");
inline const QString safariAddressAndSearchField = QStringLiteral("AXSafariAddressAndSearchField");
inline const QString heading = QStringLiteral("AXHeading");
} // namespace AxRole

// Access to other applications' user-interface elements. Reads that the system cannot answer
// give an error code above 0 and no value; callers treat that as "not found".
class AxBackend {
public:
    virtual ~AxBackend() = default;

    // Whether this program may read other applications' elements.
    virtual bool isTrusted() const = 0;
    // The element of the application running as process pid, or nullptr.
    virtual AxElementRef applicationElement(qint64 pid) = 0;
    virtual AxRead attribute(const AxElementRef& element, const QString& name) = 0;
    // Up to maxCount values of a list attribute, starting at index.
    virtual AxRead attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount) = 0;
    // False when the element does not take the attribute.
    virtual bool setAttribute(const AxElementRef& element, const QString& name, const AxValue& value) = 0;
};
