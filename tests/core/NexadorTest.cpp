/*
 * Checks a request locator. It maps each request class to exactly one member function of one
 * QObject and returns that handler's answer, or nothing when no handler is registered.
 * Compile-time checks limit which member functions can be registered. At run time, a second
 * handler for a class or a null object is refused. Unregistering must name the same object and
 * function. Destroying the handler's object removes its registration.
 */
#include "core/Nexador.h"
#include "core/Log.h"
#include "core/NexadorRequests.h"

#include <gtest/gtest.h>

namespace {

// A test request whose handler must return its Answer type. It carries one number for the handler
// to use.
struct ReqNumber : BaseNexadorRequest {
    using Answer = std::optional<int>;
    static constexpr const char* className = "ReqNumber";
    int number = 0;
};

// Derives from a registered request; the locator must not answer it through the base's handler.
struct ReqLargeNumber : ReqNumber {
    // Its own className differs from the base's, even though it inherits the base's fields and
    // Answer.
    static constexpr const char* className = "ReqLargeNumber";
};

// It has an Answer alias but no request base, so no handler for it may be registered.
struct NotARequest {
    using Answer = int;
};

// Holds handler functions of every shape the compile-time checks accept or reject. The
// destroyed-handler test relies on its QObject base.
class Answerer : public QObject {
public:
    State* onSharedStateRequest(const ReqSharedState&) { return sharedState; }
    std::optional<int> doubled(const ReqNumber& request) { return request.number * 2; }
    // A const member function is accepted as a handler, as the checks below confirm.
    std::optional<int> tripled(const ReqNumber& request) const { return request.number * 3; }
    std::optional<int> noArgument() { return 1; }
    std::optional<int> twoArguments(const ReqNumber&, int) { return 1; }
    int fromNotARequest(const NotARequest&) { return 1; }

    // This pointer value is only compared against what the locator returns; no code shown
    // dereferences it.
    State* sharedState = reinterpret_cast<State*>(0x1234);
};

// Operations without the request, with more than it, or for a class that is not a request cannot be
// registered at all.
static_assert(NexadorHandlerMethod<decltype(&Answerer::doubled), Answerer, ReqNumber>);
// Constness does not matter to the handler constraint.
static_assert(NexadorHandlerMethod<decltype(&Answerer::tripled), Answerer, ReqNumber>);
static_assert(!NexadorHandlerMethod<decltype(&Answerer::noArgument), Answerer, ReqNumber>);
static_assert(!NexadorHandlerMethod<decltype(&Answerer::twoArguments), Answerer, ReqNumber>);
static_assert(!NexadorHandlerMethod<decltype(&Answerer::fromNotARequest), Answerer, NotARequest>);
// A function taking a ReqNumber does not qualify as a ReqSharedState handler.
static_assert(!NexadorHandlerMethod<decltype(&Answerer::doubled), Answerer, ReqSharedState>);

// Builds a ReqNumber with its number set, since the request has no constructor taking one.
ReqNumber numberRequest(int number)
{
    ReqNumber request;
    request.number = number;
    return request;
}

} // namespace

TEST(Nexador, AnswersThroughTheRegisteredHandler)
{
    Nexador locator;
    Answerer answerer;
    // Before any registration, a request yields an empty answer.
    EXPECT_FALSE(locator.request(ReqSharedState{}));
    ASSERT_TRUE(locator.registerMethod<ReqSharedState>(&Answerer::onSharedStateRequest, &answerer));
    ASSERT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::doubled, &answerer));
    EXPECT_EQ(locator.request(ReqSharedState{}), answerer.sharedState);
    // The doubling handler answers 21 with 42.
    EXPECT_EQ(locator.request(numberRequest(21)), 42);
    // Only the exact class is looked up.
    EXPECT_EQ(locator.request(ReqLargeNumber{}), std::nullopt);
}

TEST(Nexador, SecondHandlerForAClassIsRefused)
{
    Nexador locator;
    Answerer first;
    Answerer second;
    ASSERT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::doubled, &first));
    // A second handler for the same class is refused, even with a different object and function.
    // The first handler keeps answering: 1 × 2 = 2.
    EXPECT_FALSE(locator.registerMethod<ReqNumber>(&Answerer::tripled, &second));
    EXPECT_EQ(locator.request(numberRequest(1)), 2);
    // A null object is refused even when no handler is registered.
    EXPECT_FALSE(locator.registerMethod<ReqNumber>(&Answerer::doubled, static_cast<Answerer*>(nullptr)));
}

TEST(Nexador, UnregisterNeedsTheSameObjectAndOperation)
{
    Nexador locator;
    Answerer registered;
    Answerer other;
    ASSERT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::doubled, &registered));
    EXPECT_FALSE(locator.unregisterMethod<ReqNumber>(&Answerer::doubled, &other));
    EXPECT_FALSE(locator.unregisterMethod<ReqNumber>(&Answerer::tripled, &registered));
    // A pairing that was never registered cannot be unregistered either.
    EXPECT_FALSE(locator.unregisterMethod<ReqSharedState>(&Answerer::onSharedStateRequest, &registered));
    // None of the failed unregister calls touched the registration, so 2 still doubles to 4.
    EXPECT_EQ(locator.request(numberRequest(2)), 4);

    EXPECT_TRUE(locator.unregisterMethod<ReqNumber>(&Answerer::doubled, &registered));
    EXPECT_EQ(locator.request(numberRequest(2)), std::nullopt);
    // Once unregistered, the class accepts a new handler, and 2 × 3 = 6.
    EXPECT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::tripled, &other));
    EXPECT_EQ(locator.request(numberRequest(2)), 6);
}

TEST(Nexador, DestroyedHandlerIsUnregistered)
{
    Nexador locator;
    auto answerer = std::make_unique<Answerer>();
    ASSERT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::doubled, answerer.get()));
    // Only the object is destroyed here; no unregister call is made.
    answerer.reset();
    EXPECT_EQ(locator.request(numberRequest(5)), std::nullopt);
    Answerer next;
    // The entry of the destroyed object no longer blocks a new registration: 5 × 3 = 15.
    EXPECT_TRUE(locator.registerMethod<ReqNumber>(&Answerer::tripled, &next));
    EXPECT_EQ(locator.request(numberRequest(5)), 15);
}

namespace {

// A category lookup that knows only id 4.
class CategoryCache : public QObject {
public:
    std::optional<CategoryRecord> onCategoryRecordRequest(const ReqCategoryRecord& request) const
    {
        if (request.categoryId() != 4)
            return std::nullopt;
        return CategoryRecord(4, QStringLiteral("videos"), QStringLiteral("Videos"), -1, true, true, false);
    }
};

} // namespace

TEST(Nexador, CategoryRecordRequestsGoToTheCache)
{
    Nexador locator;
    // Before the cache exists there is no answer.
    EXPECT_EQ(locator.request(ReqCategoryRecord(4)), std::nullopt);
    CategoryCache cache;
    ASSERT_TRUE(locator.registerMethod<ReqCategoryRecord>(&CategoryCache::onCategoryRecordRequest, &cache));
    // The handler's optional return comes back unchanged through the locator.
    const std::optional<CategoryRecord> category = locator.request(ReqCategoryRecord(4));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->name(), QStringLiteral("videos"));
    // For id 5 the handler answers nothing, so the request is empty too.
    EXPECT_FALSE(locator.request(ReqCategoryRecord(5)));
}
