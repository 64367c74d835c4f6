#pragma once
// One entry of a frame's back or forward stack: the page type and the parameter it was
// shown with.
#include <QMetaObject>
#include <QString>
#include <QVariant>

class PageStackEntry
{
public:
    PageStackEntry() = default;
    PageStackEntry(const QMetaObject* sourcePageType, QVariant parameter)
        : SourcePageType(sourcePageType), Parameter(std::move(parameter))
    {
    }

    // The full type name, as navigation failures report it.
    QString SourcePageTypeName() const
    {
        return SourcePageType ? QString::fromLatin1(SourcePageType->className()) : QString();
    }

    const QMetaObject* SourcePageType = nullptr;
    QVariant Parameter;
};
