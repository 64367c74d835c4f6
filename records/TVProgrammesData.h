#pragma once
// A programme of the curated television catalogue.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QJsonValue>
#include <optional>

struct TVProgrammesData
{
    Q_GADGET
public:
    // Which list a programme came from; chooses the shape of its link template.
    enum class ProgrammeDataSource : qint32
    {
        Featured = 0,
        Topics = 1,
        Subjects = 2,
        Curators = 3
    };
    Q_ENUM(ProgrammeDataSource)

    PX_FIELD(qint32, Id)
    // As received.
    PX_FIELD(QJsonValue, Tags)
    PX_FIELD(qint32, Order)
    PX_FIELD(QString, Title)
    PX_FIELD(QString, Rating)
    PX_FIELD(QString, Comment)
    // Whole seconds.
    PX_FIELD(qint32, Duration)
    // As received.
    PX_FIELD(QJsonValue, Audience)
    PX_FIELD(qint64, FileSize)
    PX_FIELD(QString, Thumbnail)
    PX_FIELD(QString, Username)
    PX_FIELD(std::optional<QDateTime>, StartTime)
    PX_FIELD(QString, Description)
    PX_FIELD(QString, ChannelName)
    PX_FIELD(qint32, WorkspaceId)
    // The share request and the web-player look-up use it.
    PX_FIELD(QString, TrackingCode)
    PX_FIELD(QString, CuratorLastName)
    PX_FIELD(QString, CuratorFirstName)
    PX_FIELD(bool, ShowLicence)
    // Path of the programme on the catalogue web site, set by MakeLinkTemplate.
    PX_FIELD(QString, LinkTemplate)
    PX_FIELD_COMMAND(ShareCommand)
    PX_FIELD_COMMAND(AddToWorkspaceCommand)
    PX_FIELD_COMMAND(DownloadCommand)

public:
    // Sets LinkTemplate for the list the programme came from; an unknown source leaves it.
    // topicId and curatorId are inserted as given; slug is the subject's own slug.
    void MakeLinkTemplate(ProgrammeDataSource dataSource, const QString& topicId, const QString& topicName,
                          const QString& slug, const QString& curatorId, const QString& curatorName);
    // "Climate Change: Facts" -> "climate-change-facts"; "Facts!" -> "facts-".
    static QString slugify(const QString& str);

    PX_GADGET_EQUALITY(TVProgrammesData)
};
