#pragma once

#include <QString>

#include <optional>

// Activity source codes: what kind of thing a title's text names.
namespace TitleSource {
inline constexpr int applicationName = 101;
inline constexpr int windowTitle = 111;
inline constexpr int webDomain = 222;
inline constexpr int youtubeVideo = 333;
inline constexpr int redditPage = 444;
inline constexpr int skypeChat = 555;
inline constexpr int slackChannel = 566;
inline constexpr int telegramChat = 577;
inline constexpr int container = 888;
inline constexpr int manualActivity = 999;
} // namespace TitleSource

// The name of an activity: a text and the source code that says what the text names.
class Title {
public:
    // None when the text is null or empty.
    static std::optional<Title> titleWithText(const QString& text, int source);

    const QString& text() const { return m_text; }
    // Does not clear a cached display form.
    void setText(const QString& text) { m_text = text; }
    int source() const { return m_source; }
    void setSource(int source) { m_source = source; }
    void setUnicodeText(const QString& unicodeText) { m_unicodeText = unicodeText; }

    // The display form: the decoded domain of a web domain, the percent-decoded text of a window
    // title ("<NO NAME>" when that is not valid UTF-8), the text itself otherwise. Cached.
    QString unicodeText() const;

    // Exact comparison of text and source; the cached display form does not count.
    friend bool operator==(const Title& a, const Title& b) { return a.m_source == b.m_source && a.m_text == b.m_text; }

private:
    Title(const QString& text, int source) : m_text(text), m_source(source) {}

    QString m_text;
    int m_source = 0;
    mutable std::optional<QString> m_unicodeText;
};
