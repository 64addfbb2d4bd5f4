#include "core/NotificationCenter.h"

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    emit posted(name, object, userInfo);
}

QMetaObject::Connection NotificationCenter::observe(const QString& name, QObject* context, Handler handler)
{
    if (!context || !handler)
        return {};
    return connect(
        this, &NotificationCenter::posted, context,
        [name, handler = std::move(handler)](const QString& postedName, QObject* object, const QVariantMap& userInfo) {
            if (postedName == name)
                handler(Notification{postedName, object, userInfo});
        },
        Qt::DirectConnection);
}

void NotificationCenter::removeObserver(QObject* context)
{
    if (context)
        disconnect(this, &NotificationCenter::posted, context, nullptr);
}
