/*
 * Makes a fresh certificate authority and a server certificate signed by it, writes both as PEM
 * files with the server key, and loads the server pair into an OpenSSL server context. The
 * constructor does all of this in a fixed order, because the server certificate takes its issuer
 * name and key identifier from the finished authority. The authority's key is a local of the
 * constructor and is not written out, so nothing more can be signed with it afterwards.
 */
#include "fakeservice/core/FakeTls.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree
{
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Takes the oldest entry from the thread's OpenSSL error queue, so the message gives the library's
// reason beside the step that failed.
[[noreturn]] void Fail(const std::string& what)
{
    char detail[256] = {};
    ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
    throw std::runtime_error("TLS set-up failed: " + what + " (" + detail + ")");
}

Key NewKey()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key)
        Fail("key generation");
    return key;
}

// The context tells OpenSSL whose keys a value refers to: "hash" digests the public key of cert,
// while "keyid:always" copies the key identifier of issuer, which must therefore have one already.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension || !X509_add_ext(cert, extension, -1))
        Fail("certificate extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// An unsigned certificate with a random serial, valid from an hour ago for a week.
Cert NewCertificate(EVP_PKEY* key, const char* commonName)
{
    Cert cert(X509_new());
    if (!cert)
        Fail("certificate");
    X509_set_version(cert.get(), X509_VERSION_3);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        Fail("serial number");
    // Clears the sign bit: a first byte of 0xff becomes 0x7f, and the encoded integer is positive
    // without an extra zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // The hour of slack lets a client whose clock runs slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Pemberlux local service"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return cert;
}

QByteArray ToPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the bytes, since data points into the buffer that BIO_free releases.
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

QByteArray ToPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

// QSaveFile writes to a temporary file and renames it at commit, so a failed write leaves no half
// file under the real name. Permissions are set before the commit, so a key file never appears
// there with wider ones.
void WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.setPermissions(permissions) || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace

FakeTls::FakeTls(const QString& folder)
{
    const Key caKey = NewKey();
    const Cert ca = NewCertificate(caKey.get(), "Pemberlux Test Authority");
    // Issuer and subject are the same name, which makes this a self-signed root.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    // A path length of 0 lets the authority sign server certificates but no further authorities.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Signed last, because the signature covers the names and extensions set above.
    if (!X509_sign(ca.get(), caKey.get(), EVP_sha256()))
        Fail("signing the authority");

    const Key serverKey = NewKey();
    const Cert server = NewCertificate(serverKey.get(), "127.0.0.1");
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Clients check the host they connect to against these entries; an address needs the IP form,
    // as DNS entries are not matched against it.
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    if (!X509_sign(server.get(), caKey.get(), EVP_sha256()))
        Fail("signing the server certificate");

    _caPem = ToPem(ca.get());
    _serverPem = ToPem(server.get());
    _caPath = folder + QStringLiteral("/ca.pem");
    WriteFile(_caPath, _caPem,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
    // The server's own certificate comes first and its issuer after it, the order TLS expects of a
    // chain.
    WriteFile(folder + QStringLiteral("/server.pem"), _serverPem + _caPem,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    _serverKeyPem = ToPem(serverKey.get());
    WriteFile(folder + QStringLiteral("/server-key.pem"), _serverKeyPem,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    _context = SSL_CTX_new(TLS_server_method());
    if (!_context)
        Fail("TLS context");
    SSL_CTX_set_min_proto_version(_context, TLS1_2_VERSION);
    // The context takes its own references to the certificate and key, so the local owners can
    // release theirs when the constructor ends.
    if (SSL_CTX_use_certificate(_context, server.get()) != 1 ||
        SSL_CTX_use_PrivateKey(_context, serverKey.get()) != 1 || SSL_CTX_check_private_key(_context) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        SSL_CTX_free(_context);
        _context = nullptr;
        Fail("server certificate");
    }
}

FakeTls::~FakeTls()
{
    SSL_CTX_free(_context);
}
