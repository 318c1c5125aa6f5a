/*
 * Lets openssl write keys and certificates into a temporary folder and then loads them into Qt's
 * types. The files refer to each other by bare names, which works because run() starts openssl in
 * that folder. The folder belongs to the object, so caFile() is valid only as long as the object
 * lives.
 */
#include "support/TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>

TestCertificateAuthority::TestCertificateAuthority() : m_dir(std::make_unique<QTemporaryDir>()) {}

// Blocks for up to 60 s. The first argument is openssl's subcommand, which tells in the error text
// which step failed.
bool TestCertificateAuthority::run(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2").arg(args.value(0), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestCertificateAuthority::create(const QString &commonName)
{
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QFile ext(m_dir->filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    // Clients compare the host with the alternative names, so both the address and localhost are
    // listed; the address has to be an IP entry to match.
    ext.write("basicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    // Each step needs files from the ones before: the CA and its key, then the server's key and
    // request, then the signature that joins them. The first failure skips the rest. The keys are
    // written without a passphrase, so they can be loaded below without one.
    const bool ok =
        run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=" + commonName,
             "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        && run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"})
        && run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    if (!ok)
        return false;
    // A file that cannot be opened gives empty data and so a null object, which the check below
    // catches.
    const auto load = [this](const QString &name) {
        QFile f(m_dir->filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    m_ca = QSslCertificate(load(QStringLiteral("ca.pem")), QSsl::Pem);
    m_server = QSslCertificate(load(QStringLiteral("server.pem")), QSsl::Pem);
    // The algorithm must match the key type made above, or the key comes out null.
    m_key = QSslKey(load(QStringLiteral("server.key")), QSsl::Ec, QSsl::Pem);
    if (m_ca.isNull() || m_server.isNull() || m_key.isNull()) {
        m_error = QStringLiteral("the generated certificate or key could not be read");
        return false;
    }
    return true;
}
