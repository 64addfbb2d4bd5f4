#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

TEST(XvfbServer, StartsAPrivateDisplayAndStops)
{
    XvfbServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.display().startsWith(QLatin1Char(':')));
    const QByteArray name = server.display().toLatin1();
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(connection), 0);
    xcb_disconnect(connection);
    server.stop();
    EXPECT_FALSE(server.isRunning());
}
