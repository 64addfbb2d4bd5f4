#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <concepts>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

// The base of every request sent through the locator. A request class names its answer type
// (`Answer`, default-constructed as "no answer") and its class name for diagnostics.
struct BaseNexadorRequest {
    using Answer = std::any;
    static constexpr const char* className = "BaseNexadorRequest";
};

template <typename Request>
concept NexadorRequest =
    std::derived_from<Request, BaseNexadorRequest> && std::default_initializable<typename Request::Answer>;

// A handler operation: a member of a QObject class that takes exactly the request and gives its answer.
template <typename Method, typename Handler, typename Request>
concept NexadorHandlerMethod =
    NexadorRequest<Request> && std::derived_from<Handler, QObject> && std::is_member_function_pointer_v<Method> &&
    std::is_invocable_r_v<typename Request::Answer, Method, Handler*, const Request&>;

// The process-wide service locator: an object that has no reference to the one that can answer a
// request asks through here. Each request class has at most one handler. A handler that is
// destroyed is unregistered at once, so the locator never calls a dead object.
class Nexador : public QObject {
    Q_OBJECT
public:
    static Nexador& shared();

    explicit Nexador(QObject* parent = nullptr) : QObject(parent) {}

    // False, changing nothing, without an object or when the request class already has a handler.
    template <NexadorRequest Request, typename Handler, typename Method>
    requires NexadorHandlerMethod<Method, Handler, Request>
    bool registerMethod(Method method, Handler* object)
    {
        if (!object)
            return false;
        const std::type_index key(typeid(Request));
        if (m_registrants.count(key) != 0)
            return false;
        QPointer<Handler> weakObject(object);
        Entry entry;
        entry.object = object;
        entry.method = method;
        entry.call = [weakObject, method](const BaseNexadorRequest& request) -> std::any {
            if (!weakObject)
                return typename Request::Answer{};
            return
                typename Request::Answer(std::invoke(method, weakObject.data(), static_cast<const Request&>(request)));
        };
        entry.destroyedConnection =
            connect(object, &QObject::destroyed, this, [this, key] { m_registrants.erase(key); });
        m_registrants.emplace(key, std::move(entry));
        return true;
    }

    // True when the registered handler of the class was this object with this operation and is removed.
    template <NexadorRequest Request, typename Handler, typename Method>
    requires NexadorHandlerMethod<Method, Handler, Request>
    bool unregisterMethod(Method method, Handler* object)
    {
        if (!object)
            return false;
        const auto found = m_registrants.find(std::type_index(typeid(Request)));
        if (found == m_registrants.end() || found->second.object != object)
            return false;
        const Method* registered = std::any_cast<Method>(&found->second.method);
        if (!registered || *registered != method)
            return false;
        disconnect(found->second.destroyedConnection);
        m_registrants.erase(found);
        return true;
    }

    // The handler's answer, or the empty answer when no handler is registered for exactly this class.
    template <NexadorRequest Request> typename Request::Answer request(const Request& request) const
    {
        const auto found = m_registrants.find(std::type_index(typeid(Request)));
        if (found == m_registrants.end())
            return {};
        const std::any answer = found->second.call(request);
        const auto* typed = std::any_cast<typename Request::Answer>(&answer);
        return typed ? *typed : typename Request::Answer{};
    }

private:
    struct Entry {
        QPointer<QObject> object;
        std::any method;
        std::function<std::any(const BaseNexadorRequest&)> call;
        QMetaObject::Connection destroyedConnection;
    };

    std::unordered_map<std::type_index, Entry> m_registrants;
};
