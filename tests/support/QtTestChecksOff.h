#pragma once

// Qt Test's checks report nothing inside GoogleTest: a failed QVERIFY, QCOMPARE or QTRY_ wait just
// returns from the test, which then passes. Every test program includes this first, so such a check
// does not compile; wait with ASSERT_TRUE(QTest::qWaitFor(...)) and check with EXPECT_/ASSERT_.
#include <QTest>

#define ZENTALO_NO_QT_TEST_CHECK(...)                                                                                  \
    static_assert(false, "Qt Test checks report nothing in GoogleTest: use ASSERT_TRUE(QTest::qWaitFor(...)) "         \
                         "and EXPECT_/ASSERT_")

#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QFAIL
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QVERIFY(...) ZENTALO_NO_QT_TEST_CHECK()
#define QVERIFY2(...) ZENTALO_NO_QT_TEST_CHECK()
#define QCOMPARE(...) ZENTALO_NO_QT_TEST_CHECK()
#define QFAIL(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_VERIFY(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_VERIFY2(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_COMPARE(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_VERIFY_WITH_TIMEOUT(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_VERIFY2_WITH_TIMEOUT(...) ZENTALO_NO_QT_TEST_CHECK()
#define QTRY_COMPARE_WITH_TIMEOUT(...) ZENTALO_NO_QT_TEST_CHECK()
