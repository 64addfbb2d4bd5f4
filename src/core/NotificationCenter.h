#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

struct Notification {
    QString name;
    QPointer<QObject> object;
    QVariantMap userInfo;
};

// Named notifications delivered synchronously, in the order observers registered.
// An observation is tied to a context object and ends when that object is destroyed.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    explicit NotificationCenter(QObject* parent = nullptr);

    // The program's one shared centre.
    static NotificationCenter& defaultCenter();

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

    // Calls handler for every post of name while context lives.
    QMetaObject::Connection observe(const QString& name, QObject* context, Handler handler);
    // Ends every observation tied to context.
    void removeObserver(QObject* context);

signals:
    // Emitted for every post; QSignalSpy in tests watches this.
    void posted(const QString& name, QObject* object, const QVariantMap& userInfo);
};
