#pragma once

#include "X11Harness.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>

// A private X server per test, with a harness client that plays the window manager.
class X11Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        harness = std::make_unique<X11Harness>(server.display());
        ASSERT_TRUE(harness->isConnected());
    }

    // A mapped window with class hint (instance = the class in lower case), owner and UTF-8 title.
    xcb_window_t makeWindow(const QString& className, uint32_t pid, const QString& title)
    {
        X11Harness::WindowSpec spec;
        spec.instance = className.toLower();
        spec.className = className;
        spec.pid = pid;
        spec.utf8Title = title;
        return harness->createWindow(spec);
    }

    // Takes the server away under the code being tested.
    void killServer()
    {
        harness.reset();
        server.stop();
    }

    XvfbServer server;
    std::unique_ptr<X11Harness> harness;
};
