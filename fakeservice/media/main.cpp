// Makes the local service's media in the folder given (the build runs it once per build
// folder); exits 1 with the reason when it cannot.
#include "fakeservice/media/FakeMediaLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString folder = arguments.size() > 1 ? arguments.at(1) : FakeMediaLibrary::DefaultFolder();
    QString error;
    if (!FakeMediaLibrary::Generate(folder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (arguments.size() > 2) {
        QFile stamp(arguments.at(2));
        if (!stamp.open(QIODevice::WriteOnly))
            return 1;
    }
    return 0;
}
