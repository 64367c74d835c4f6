#pragma once
// The push-notification records.
#include "records/PushNotificationData.h"
#include "records/PushNotificationStatusUpdateRequest.h"
#include "records/PushNotificationsCount.h"
#include "records/SubscribeRequest.h"
