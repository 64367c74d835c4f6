/*
 * Builds the catalogue path of a programme from its Id and the list it was found in. Topic and
 * curator names pass through slugify on the way; a subject brings a ready slug.
 */
#include "records/TVProgrammesData.h"

#include <QRegularExpression>

void TVProgrammesData::MakeLinkTemplate(ProgrammeDataSource dataSource, const QString& topicId,
                                        const QString& topicName, const QString& slug,
                                        const QString& curatorId, const QString& curatorName)
{
    // Id is read at this moment, so it must be filled before the call; a later change does not
    // reach LinkTemplate.
    const QString id = QString::number(Id);
    switch (dataSource) {
    case ProgrammeDataSource::Featured:
        LinkTemplate = QStringLiteral("/featured/programmes/") + id;
        break;
    case ProgrammeDataSource::Topics:
        // Topic "7" named "Climate Change: Facts" with programme 42 gives
        // "/topics/7/climate-change-facts/programmes/42".
        LinkTemplate = QStringLiteral("/topics/") + topicId + u'/' + slugify(topicName) +
                       QStringLiteral("/programmes/") + id;
        break;
    case ProgrammeDataSource::Subjects:
        LinkTemplate = QStringLiteral("/subjects/") + slug + QStringLiteral("/programmes/") + id;
        break;
    case ProgrammeDataSource::Curators:
        LinkTemplate = QStringLiteral("/curators/") + curatorId + u'/' + slugify(curatorName) +
                       QStringLiteral("/programmes/") + id;
        break;
    }
}

QString TVProgrammesData::slugify(const QString& str)
{
    // Word characters as .NET counts them: letters, digits, marks and the underscore, in any script.
    static const QRegularExpression NON_WORD(QStringLiteral("[^\\w]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression WHITE_SPACE(QStringLiteral("\\s"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QString slug = str.trimmed().toLower();
    // Each run of non-word characters, white space included, shrinks to one space, so ": " later
    // yields one hyphen rather than two. Underscores survive: "R&D_Lab" ends as "r-d_lab".
    slug.replace(NON_WORD, QStringLiteral(" "));
    slug.replace(WHITE_SPACE, QStringLiteral("-"));
    return slug;
}
