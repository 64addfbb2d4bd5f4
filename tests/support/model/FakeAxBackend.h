#pragma once

#include "platform/AxBackend.h"

#include <QHash>
#include <QStringList>

// An in-memory element tree for tests, built from a compact text. One element per line, indented
// by two blanks per level below its parent:
//
//   app 42
//     AXWindow focused AXTitle="Inbox" AXPosition=10,20 AXSize=800x600
//       AXGroup
//         AXButton AXTitle="Incognito"
//       - AXTitle="an element whose role cannot be read"
//       AXGroup !children
//
// "app <pid>" starts an application; its direct children are its windows, "focused" marks the one
// it reports as focused. The first word of any other line is the role ("-" for none). Attributes:
// Name="text" (\" and \\ escape), Name=true|false, Name=url:"address", Name=x,y (a point),
// Name=WxH (a size). "!children" makes the children unreadable; an element without child lines has
// an empty list. The parent of an element is answered from the tree.
class FakeAxBackend : public AxBackend {
public:
    // False when the text does not parse; errorMessage then says which line.
    bool load(const QString& fixture, QString* errorMessage = nullptr);

    void setTrusted(bool trusted) { m_trusted = trusted; }

    // The window at index (in fixture order) of the application pid, or nullptr.
    AxElementRef window(qint64 pid, int index = 0) const;
    // Attribute writes so far, as "name=value" texts in the order they happened.
    const QStringList& writes() const { return m_writes; }
    // Number of attribute reads so far.
    int readCount() const { return m_readCount; }

    bool isTrusted() const override { return m_trusted; }
    AxElementRef applicationElement(qint64 pid) override;
    AxRead attribute(const AxElementRef& element, const QString& name) override;
    AxRead attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount) override;
    bool setAttribute(const AxElementRef& element, const QString& name, const AxValue& value) override;

    struct Node;

private:
    QHash<qint64, std::shared_ptr<Node>> m_applications;
    QStringList m_writes;
    int m_readCount = 0;
    bool m_trusted = true;
};
