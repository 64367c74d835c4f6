#pragma once
// What a push carries: a toast, whose content is its launch text, or raw content.
#include <QString>

enum class FakePushKind
{
    Toast,
    Raw
};

// The kind as the relay protocol spells it: "toast" or "raw".
inline QString FakePushKindName(FakePushKind kind)
{
    return kind == FakePushKind::Toast ? QStringLiteral("toast") : QStringLiteral("raw");
}
