#include "pages/CurriculumParagraph.h"

#include <QVariantMap>

namespace {
QString KindName(CurriculumInline::Kind kind)
{
    switch (kind) {
    case CurriculumInline::Kind::Bold:
        return QStringLiteral("Bold");
    case CurriculumInline::Kind::LineBreak:
        return QStringLiteral("LineBreak");
    case CurriculumInline::Kind::Box:
        return QStringLiteral("Box");
    case CurriculumInline::Kind::Run:
        break;
    }
    return QStringLiteral("Run");
}
} // namespace

QVariantList CurriculumParagraphs::ToVariant(const CurriculumParagraph& paragraph)
{
    QVariantList list;
    for (const CurriculumInline& each : paragraph) {
        list.append(QVariantMap{{QStringLiteral("kind"), KindName(each.kind)},
                                {QStringLiteral("text"), each.text},
                                {QStringLiteral("inlines"), ToVariant(each.inlines)},
                                {QStringLiteral("isSymbol"), each.isSymbol}});
    }
    return list;
}
