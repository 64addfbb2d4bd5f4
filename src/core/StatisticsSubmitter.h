#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class Clock;
class HttpClient;
class State;

// Sends small JSON records to the statistics service: the category a user chose for an application or
// a web domain, and the operating-system version with the locale. Nothing is sent unless the user
// allows submissions and a service address is configured (both read from the settings store).
class StatisticsSubmitter : public QObject {
    Q_OBJECT
public:
    StatisticsSubmitter(HttpClient& client, const Clock& clock, QObject* parent = nullptr);

    // The settings store whose "allowSubmissions" and "statisticsServiceAddress" gate every request.
    void setSettingsStore(const State* state) { m_state = state; }

    // True when the user allows submissions and a usable service address is set.
    bool canSubmit() const;

    // Sends the category chosen for an application (isDomain false) or a web domain (isDomain true,
    // only when shouldSubmitDomain allows it). The answer is logged.
    void submitItem(const QString& item, const QString& category, bool isDomain);

    // False for local names, ports, addresses and the subdomains of private or personal pages.
    static bool shouldSubmitDomain(const QString& domain);

    // Sends the operating-system version and the locale to "stats/<yyyy_MM_dd>.json"; the answer is ignored.
    void submitHardwareStats();

    // Posts the fields as a JSON object to the address and logs the answer.
    void sendData(const QVariantMap& data, const QString& address);

    // The service root ending in "/", or empty when none is configured or it is not usable: only https,
    // or http to this machine, is accepted.
    QString baseAddress() const;

private:
    void post(const QVariantMap& data, const QString& address, bool logAnswer);

    HttpClient& m_client;
    const Clock& m_clock;
    QPointer<const State> m_state;
};
