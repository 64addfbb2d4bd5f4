#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class State;

// The support mail the Settings section's Feedback button composes: to the configured support
// address, with a fixed subject and a body that ends in the program's version, the system and the
// settings that shape tracking, so a report says what the user runs. Linux has no compose-mail
// service: the mail goes to the desktop's mail program as a "mailto:" address.
class SupportMail {
public:
    static QString subject();
    // The maker's contact page: where Feedback goes when no mail program takes the mail, and what
    // Help opens.
    static QUrl contactPage();

    // The body: a request to write above it, then one line each for the version, the system, the
    // language and the settings that shape tracking (these only with a settings store).
    static QString body(const State* state, bool accessibilityTrusted);
    // Seven characters "1"/"0", for the weekdays 1 (Sunday) to 7 in that order.
    static QString daysToObserveFlagString(const State& state);

    // Whether the configured text can be the mail's one recipient: local part "@" domain, without
    // blanks or characters that would change the rest of the address.
    static bool isUsableAddress(const QString& address);
    // The "mailto:" address with the subject and body percent-encoded; none for an unusable
    // recipient.
    static std::optional<QUrl> mailUrl(const QString& address, const QString& subject, const QString& body);
};
