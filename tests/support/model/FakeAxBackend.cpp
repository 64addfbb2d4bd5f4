/*
 * Parses an indented fixture into a tree of Nodes and answers AxBackend reads from that tree.
 * Applications are kept by pid in m_applications, and each element owns its children. load must
 * run before any read. attribute derives role, children, windows, the focused window and the
 * parent from the tree, and takes every other name from the node's attribute hash. setAttribute
 * writes into that same hash, so later reads return the written value, and it logs the write.
 * Every attribute call adds to readCount, including calls made through attributeValues.
 */
#include "FakeAxBackend.h"

#include <QRegularExpression>

// Children are owned through shared_ptr and the parent is held only through weak_ptr, so the tree
// has no ownership cycle. parent.lock() yields null once the parent is freed.
struct FakeAxBackend::Node : AxElement {
    // The role stays unset for a "-" line, and reading it then answers notAvailable.
    std::optional<QString> role;
    QHash<QString, AxValue> attributes;
    QList<std::shared_ptr<Node>> children;
    std::weak_ptr<Node> parent;
    bool childrenReadable = true;
    bool focused = false;
};

namespace {

using Node = FakeAxBackend::Node;

// Splits a fixture line into words; a quoted part (with \" and \\ escapes) stays in its word.
std::optional<QStringList> splitWords(const QString& line)
{
    QStringList words;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Inside quotes, a backslash takes the next character literally and is itself dropped, but
        // the quote marks stay in the word. For example, AXTitle="a \"b\"" becomes the single word
        // AXTitle="a "b"".
        if (quoted) {
            // A backslash that is the line's last character has nothing to escape, so it is kept
            // as an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                current += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                current += c;
            } else {
                current += c;
            }
            continue;
        }
        // Only a blank separates words, and a run of blanks yields no empty words.
        if (c == QLatin1Char(' ')) {
            if (inWord)
                words << current;
            current.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        current += c;
    }
    // An unclosed quote makes the whole line unreadable, and load reports it as unbalanced quotes.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << current;
    return words;
}

// Forms are tried in order: quoted text, true or false, url:"…", a signed point such as 10,20,
// then an unsigned size such as 800x600. Anything else, for example a bare 5, is unreadable.
std::optional<AxValue> parseValue(const QString& text)
{
    static const QRegularExpression point(QStringLiteral("^(-?[0-9.]+),(-?[0-9.]+)$"));
    static const QRegularExpression size(QStringLiteral("^([0-9.]+)x([0-9.]+)$"));
    // Strips exactly the outer quotes and needs at least two characters, so a lone quote fails.
    // Escapes were already resolved by splitWords, so "a"b" gives a"b.
    const auto unquote = [](const QString& quoted) -> std::optional<QString> {
        if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"')))
            return std::nullopt;
        return quoted.mid(1, quoted.size() - 2);
    };
    if (text.startsWith(QLatin1Char('"'))) {
        const auto inner = unquote(text);
        return inner ? std::optional<AxValue>(*inner) : std::nullopt;
    }
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return AxValue(text == QLatin1String("true"));
    if (text.startsWith(QLatin1String("url:"))) {
        const auto inner = unquote(text.mid(4));
        return inner ? std::optional<AxValue>(QUrl(*inner)) : std::nullopt;
    }
    if (const auto match = point.match(text); match.hasMatch())
        return AxValue(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    if (const auto match = size.match(text); match.hasMatch())
        return AxValue(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return std::nullopt;
}

// An element not built by this backend casts to null and is answered as invalidElement.
std::shared_ptr<Node> asNode(const AxElementRef& element)
{
    return std::dynamic_pointer_cast<Node>(element);
}

AxElementList childList(const Node& node)
{
    AxElementList list;
    for (const auto& child : node.children)
        list << child;
    return list;
}

} // namespace

bool FakeAxBackend::load(const QString& fixture, QString* errorMessage)
{
    // Returns false so each error path can simply return fail(...).
    const auto fail = [errorMessage](int lineNumber, const QString& why) {
        if (errorMessage)
            *errorMessage = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return false;
    };
    // The open elements by depth: stack[d] is the last element seen at depth d.
    QList<std::shared_ptr<Node>> stack;
    // Line numbers start at 1, and blank and # lines still count, so messages match the fixture
    // text.
    const QStringList lines = fixture.split(QLatin1Char('\n'));
    for (int number = 1; number <= lines.size(); ++number) {
        const QString& line = lines.at(number - 1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The indent is the offset of the first non-blank character, and every leading whitespace
        // character counts as one.
        const qsizetype indent = line.indexOf(trimmed.at(0));
        if (indent % 2 != 0)
            return fail(number, QStringLiteral("indent must be a multiple of two blanks"));
        const qsizetype depth = indent / 2;
        const auto words = splitWords(trimmed);
        if (!words || words->isEmpty())
            return fail(number, QStringLiteral("unbalanced quotes"));
        auto node = std::make_shared<Node>();
        if (depth == 0) {
            bool ok = false;
            // Needs exactly two words with a number: "app" alone or "app x" leaves ok false.
            const qint64 pid = words->size() == 2 ? words->at(1).toLongLong(&ok) : 0;
            if (words->at(0) != QLatin1String("app") || !ok)
                return fail(number, QStringLiteral("a top-level line is \"app <pid>\""));
            node->role = AxRole::application;
            // A later app line with the same pid replaces the earlier application in the table.
            m_applications.insert(pid, node);
            // A new application restarts the stack, so the following depth-1 lines become its
            // windows.
            stack = {node};
            continue;
        }
        // A line may go at most one level below the previous line. With the stack [app, window],
        // depth 2 is accepted and depth 3 fails. Before any app line the stack is empty, so even
        // depth 1 fails.
        if (depth > stack.size())
            return fail(number, QStringLiteral("indented deeper than its parent"));
        // Drops the deeper open elements so that stack.last() is the parent at depth-1. For
        // example, after [app, window, group], a depth-1 line attaches to app as a new window.
        stack.resize(depth);
        if (words->at(0) != QLatin1String("-"))
            node->role = words->at(0);
        for (qsizetype i = 1; i < words->size(); ++i) {
            const QString& word = words->at(i);
            if (word == QLatin1String("focused")) {
                node->focused = true;
                continue;
            }
            if (word == QLatin1String("!children")) {
                node->childrenReadable = false;
                continue;
            }
            const qsizetype equals = word.indexOf(QLatin1Char('='));
            // A word needs a name before its first '=', so "=x" or a bare unknown word fails.
            const auto value = equals > 0 ? parseValue(word.mid(equals + 1)) : std::nullopt;
            if (!value)
                return fail(number, QStringLiteral("cannot read \"%1\"").arg(word));
            node->attributes.insert(word.left(equals), *value);
        }
        node->parent = stack.last();
        stack.last()->children << node;
        stack << node;
    }
    return true;
}

// The index follows fixture order. An unknown pid or an out-of-range index gives nullptr, and
// "!children" is not checked here.
AxElementRef FakeAxBackend::window(qint64 pid, int index) const
{
    const auto application = m_applications.value(pid);
    if (!application || index < 0 || index >= application->children.size())
        return nullptr;
    return application->children.at(index);
}

AxElementRef FakeAxBackend::applicationElement(qint64 pid)
{
    return m_applications.value(pid);
}

AxRead FakeAxBackend::attribute(const AxElementRef& element, const QString& name)
{
    // Counted before any check, so failed reads count too.
    ++m_readCount;
    const auto node = asNode(element);
    if (!node)
        return {{}, AxError::invalidElement};
    if (name == AxAttribute::role)
        return node->role ? AxRead{*node->role} : AxRead{{}, AxError::notAvailable};
    // "windows" is derived only for application elements. For any other role it falls through to
    // the attribute hash. "!children" hides both children and windows.
    if (name == AxAttribute::children || (name == AxAttribute::windows && node->role == AxRole::application)) {
        if (!node->childrenReadable)
            return {{}, AxError::notAvailable};
        return {childList(*node)};
    }
    // Answers the first focused window in fixture order. With none focused the answer is noValue,
    // not notAvailable.
    if (name == AxAttribute::focusedWindow && node->role == AxRole::application) {
        for (const auto& window : node->children) {
            if (window->focused)
                return {AxElementRef(window)};
        }
        return {{}, AxError::noValue};
    }
    // Answered from the tree, so an application, which has no parent, answers noValue.
    if (name == AxAttribute::parent) {
        const auto parent = node->parent.lock();
        return parent ? AxRead{AxElementRef(parent)} : AxRead{{}, AxError::noValue};
    }
    // Writes made through setAttribute land in this hash. A written role, children or parent is
    // stored, but reads of those names are answered above and never reach it.
    const auto found = node->attributes.constFind(name);
    if (found == node->attributes.constEnd())
        return {{}, AxError::notAvailable};
    return {*found};
}

AxRead FakeAxBackend::attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount)
{
    // Reads the whole attribute once, so it counts as one read, then passes the result to
    // sliceOfList.
    return sliceOfList(attribute(element, name), index, maxCount);
}

bool FakeAxBackend::setAttribute(const AxElementRef& element, const QString& name, const AxValue& value)
{
    const auto node = asNode(element);
    if (!node)
        return false;
    // Any value kind is stored, but only bool and text values are logged as themselves. Other
    // kinds log as "?", so writing AXFocused true logs "AXFocused=true". A write to a foreign
    // element is neither stored nor logged.
    node->attributes.insert(name, value);
    QString shown = QStringLiteral("?");
    if (const auto* flag = std::get_if<bool>(&value))
        shown = *flag ? QStringLiteral("true") : QStringLiteral("false");
    else if (const auto* text = std::get_if<QString>(&value))
        shown = *text;
    m_writes << name + QLatin1Char('=') + shown;
    return true;
}
