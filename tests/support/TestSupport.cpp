/*
 * Loads fixture files and builds the warning filter shared by tests.
 */
#include "tests/support/TestSupport.h"

#include <QFile>

namespace TestSupport {

QByteArray Fixture(const QString& relativePath)
{
    QFile file(QStringLiteral(PEMBERLUX_FIXTURES_DIR "/") + relativePath);
    // A missing fixture ends the process, so callers need no check of their own.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relativePath));
    return file.readAll();
}

QRegularExpression AnyWarningButNoSoundServer()
{
    return QRegularExpression(QStringLiteral("^(?!PulseAudioService: |Warning: \"Failed to connect: ).*"));
}

} // namespace TestSupport
