#pragma once
// The certificates of one test run: a certificate authority made at start and a server
// certificate for 127.0.0.1 and localhost signed by it. A client that trusts the authority
// talks HTTPS with full verification; one that does not must fail. Nothing is reused
// between runs and the keys never leave the run's own temporary folder.
#include <QByteArray>
#include <QString>
#include <memory>

#include <openssl/ssl.h>

class FakeTls
{
public:
    // Generates the authority and the server certificate and writes them (PEM) into the
    // folder, which must exist. Throws std::runtime_error on failure.
    explicit FakeTls(const QString& folder);
    ~FakeTls();
    FakeTls(const FakeTls&) = delete;
    FakeTls& operator=(const FakeTls&) = delete;

    QByteArray CaCertificatePem() const { return _caPem; }
    QString CaCertificatePath() const { return _caPath; }
    QByteArray ServerCertificatePem() const { return _serverPem; }
    // For servers that take PEM rather than the context (the push relay).
    QByteArray ServerKeyPem() const { return _serverKeyPem; }
    // The server side of every TLS connection (TLS 1.2 and later).
    SSL_CTX* Context() const { return _context; }

private:
    QByteArray _caPem;
    QByteArray _serverPem;
    QByteArray _serverKeyPem;
    QString _caPath;
    SSL_CTX* _context = nullptr;
};
