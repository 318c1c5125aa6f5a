#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FakeDeviceProcess;

// What a silent sign-in cannot avoid, measured without any of the client's code:
// - the key derivation of the account store: the store's file opened with its key and its
//   schema read through SQLCipher's C API;
// - the five round trips of the sign-in road (portal token, token login, client
//   configuration, server configuration, user), each one curl command against the fake and
//   timed by curl itself (its transfer time, connection and TLS included, its own start-up not).
class SignInBaseline
{
public:
    struct RoundTrips
    {
        static constexpr int COUNT = 5;
        static inline const char *const NAMES[COUNT] = {"portal token", "token login", "client configuration",
                                                        "server configuration", "user"};
        QList<double> ms; // in the order of NAMES; empty when the road failed
        QString error;

        bool ok() const { return ms.size() == COUNT; }
        double sum() const;
    };

    // Milliseconds for opening `file` with `key` and reading its schema; -1 when it failed.
    static double keyDerivationMs(const QString &file, const QByteArray &key);
    // The road with the fake's account.
    static RoundTrips curlRoundTrips(const FakeDeviceProcess &fake);
};
