#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A certificate authority made with the openssl program at test time, and a server
// certificate for 127.0.0.1 and localhost signed by it. Nothing is kept after the object.
class TestCertificateAuthority
{
public:
    TestCertificateAuthority();

    // Runs openssl; false (with errorString) when it failed.
    bool create(const QString &commonName = QStringLiteral("Orvelle Test CA"));
    QString errorString() const { return m_error; }

    // The CA certificate as a PEM file, for ORVELLE_CA_FILE.
    QString caFile() const { return m_dir->filePath(QStringLiteral("ca.pem")); }
    QSslCertificate caCertificate() const { return m_ca; }
    QSslCertificate serverCertificate() const { return m_server; }
    QList<QSslCertificate> serverChain() const { return {m_server, m_ca}; }
    QSslKey serverKey() const { return m_key; }

private:
    bool run(const QStringList &args);

    std::unique_ptr<QTemporaryDir> m_dir;
    QSslCertificate m_ca;
    QSslCertificate m_server;
    QSslKey m_key;
    QString m_error;
};
