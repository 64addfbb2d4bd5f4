#pragma once

#include "core/Title.h"
#include "platform/ApplicationIdentity.h"
#include "tracking/TitleFinder.h"

#include <QString>

#include <optional>

// The raw texts noted while finding an activity title; rules are matched against them and the console
// shows them.
struct CapturedTexts {
    std::optional<QString> url;
    std::optional<QString> documentPath;
    std::optional<QString> windowTitle;
    std::optional<QString> appName;
    std::optional<QString> chatName;

    bool operator==(const CapturedTexts&) const = default;
};

// Finds what the frontmost application is working on, once per tracking pass.
class TitleCapture {
public:
    virtual ~TitleCapture() = default;

    virtual std::optional<Title> findAppActivityTitle(const RunningApplication& application) = 0;
    // The texts noted during the last findAppActivityTitle.
    virtual CapturedTexts capturedTexts() const = 0;
};

// The title finder behind the capture interface. It makes the finder with the settings store and keeps it.
class TitleFinderCapture final : public TitleCapture {
public:
    // The store and everything the services name must outlive the capture.
    TitleFinderCapture(State& state, const TitleFinderServices& services) : m_finder(state, services) {}

    std::optional<Title> findAppActivityTitle(const RunningApplication& application) override
    {
        return m_finder.findAppActivityTitle(application);
    }
    CapturedTexts capturedTexts() const override
    {
        return {m_finder.originalUrl(), m_finder.originalDocumentPath(), m_finder.originalWindowTitle(),
                m_finder.originalAppName(), m_finder.originalChatName()};
    }

    TitleFinder& finder() { return m_finder; }

private:
    TitleFinder m_finder;
};
