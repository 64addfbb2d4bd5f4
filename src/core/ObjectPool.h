#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <functional>
#include <memory>

// A pool of reusable objects made on demand, usable from any thread. The free list and the list of
// every object made each have their own lock, and no operation holds both; the create closure runs
// outside both.
template <typename T> class ObjectPool {
public:
    // Makes a new object, or gives none and may fill the error text.
    using CreateBlock = std::function<std::shared_ptr<T>(QString* error)>;

    explicit ObjectPool(CreateBlock createBlock) : m_createBlock(std::move(createBlock)) {}

    static std::shared_ptr<ObjectPool> poolWithCreateBlock(CreateBlock createBlock)
    {
        return std::make_shared<ObjectPool>(std::move(createBlock));
    }

    // The object returned last, else a new one; none when making one failed.
    std::shared_ptr<T> objectFromPool(QString* error = nullptr)
    {
        {
            QMutexLocker locker(&m_poolLock);
            if (!m_pool.isEmpty())
                return m_pool.takeLast();
        }
        const CreateBlock create = createBlock();
        std::shared_ptr<T> object = create ? create(error) : nullptr;
        if (object) {
            QMutexLocker locker(&m_allLock);
            m_allObjects.append(object);
        }
        return object;
    }

    // Puts an object back on the free list; it is not checked where it came from.
    void returnObjectToPool(std::shared_ptr<T> object)
    {
        QMutexLocker locker(&m_poolLock);
        m_pool.append(std::move(object));
    }

    QList<std::shared_ptr<T>> allObjects() const
    {
        QMutexLocker locker(&m_allLock);
        return m_allObjects;
    }

    CreateBlock createBlock() const
    {
        QMutexLocker locker(&m_createLock);
        return m_createBlock;
    }

    void setCreateBlock(CreateBlock createBlock)
    {
        QMutexLocker locker(&m_createLock);
        m_createBlock = std::move(createBlock);
    }

private:
    mutable QMutex m_createLock;
    mutable QMutex m_poolLock;
    mutable QMutex m_allLock;
    CreateBlock m_createBlock;
    QList<std::shared_ptr<T>> m_pool;
    QList<std::shared_ptr<T>> m_allObjects;
};
