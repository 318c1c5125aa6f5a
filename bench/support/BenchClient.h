#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class FakeDeviceProcess;

// The client program and the bare Qt baseline as the start-up and memory benchmarks start
// them: processes of their own, next to the benchmark in the build tree.
namespace BenchClient {

// <build>/src/app/orvelle and <build>/bench/bench_empty_window.
QString programPath();
QString emptyWindowPath();

// The fake device and portal in a process of their own, and a home of its own for the client
// holding the account store with the fake's account, as the silent sign-in at start finds it;
// the client's environment points there and trusts the fake's CA. Kept while the object lives.
class SignedInHome
{
public:
    // False, with the reason in *error, when the fake does not start or the store cannot be
    // written.
    bool start(QString *error);

    const FakeDeviceProcess &fake() const { return *m_fake; }
    QProcessEnvironment environment() const { return m_environment; }
    // The account store's file.
    QString store() const { return m_store; }

private:
    std::unique_ptr<FakeDeviceProcess> m_fake;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QString m_store;
};

} // namespace BenchClient
