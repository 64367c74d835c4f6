#pragma once
// One usage event for the analytics endpoint: who sent it, for which school, from which
// product and device, when, and the event's own data. The "Data" members are free-form
// JSON: a bag of named members (JsonBag keeps their order), or whatever object the caller
// supplied.
#include "records/JsonBag.h"
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

struct PemberluxEventUserInfo
{
    Q_GADGET
    // The user's role number in decimal digits; empty without a user.
    PX_FIELD(QString, Role)
    PX_FIELD(QJsonValue, Data)
    // "N/A" without a user.
    PX_FIELD(QString, Username)
    // The device's addresses joined with ","; null when there is none.
    PX_FIELD(QString, Ip)
    // "0" without a user.
    PX_FIELD(QString, YearGroup)
    PX_GADGET_EQUALITY(PemberluxEventUserInfo)
};

struct PemberluxEventSchoolInfo
{
    Q_GADGET
    // "0" without a user; empty when the user has no school id.
    PX_FIELD(QString, Id)
    PX_FIELD(QString, Name)
    PX_FIELD(QJsonValue, Data)
    PX_FIELD(qint32, CrmId)
    PX_GADGET_EQUALITY(PemberluxEventSchoolInfo)
};

struct PemberluxEventProductInfo
{
    Q_GADGET
    PX_FIELD(QString, Name)
    PX_FIELD(QJsonValue, Data)
    // Major, minor and build, joined with ".".
    PX_FIELD(QString, Version)
    PX_GADGET_EQUALITY(PemberluxEventProductInfo)
};

struct PemberluxEventPlatformInfo
{
    Q_GADGET
    PX_FIELD(QString, Os)
    // Device and connection members.
    PX_FIELD(JsonBag, Data, JsonBag::Value(QJsonValue()))
    PX_FIELD(QString, Browser)
    PX_FIELD(QString, OsVersion)
    PX_FIELD(QString, BrowserVersion)
    PX_GADGET_EQUALITY(PemberluxEventPlatformInfo)
};

struct PemberluxEvent
{
    using UserInfo = PemberluxEventUserInfo;
    using SchoolInfo = PemberluxEventSchoolInfo;
    using ProductInfo = PemberluxEventProductInfo;
    using PlatformInfo = PemberluxEventPlatformInfo;

    Q_GADGET
    PX_FIELD(PemberluxEventUserInfo, User)
    // A new empty bag, until the event fills or replaces it.
    PX_FIELD(JsonBag, Data)
    PX_FIELD(PemberluxEventSchoolInfo, School)
    PX_FIELD(PemberluxEventProductInfo, Product)
    PX_FIELD(PemberluxEventPlatformInfo, Platform)
    // UTC, so its text ends in "Z".
    PX_FIELD(QDateTime, Timestamp)
    PX_GADGET_EQUALITY(PemberluxEvent)
};
