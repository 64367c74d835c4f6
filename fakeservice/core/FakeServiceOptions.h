#pragma once
#include "fakeservice/core/FakeFamily.h"

#include <QList>
#include <QString>

struct FakeServiceOptions
{
    // Every family serves HTTPS with a certificate of a run-made authority.
    bool tls = false;
    // Families that stay plain HTTP when tls is on: the cache server's plain address and
    // the alternative server are plain HTTP in the real deployment.
    QList<FakeFamily> plainFamilies;
};
