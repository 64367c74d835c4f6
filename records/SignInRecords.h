#pragma once
// The sign-in and user records.
#include "records/LoginToken.h"
#include "records/MasterAuthResponse.h"
#include "records/MasterCustomer.h"
#include "records/OnlineUser.h"
#include "records/RequestIPSchool.h"
#include "records/SchoolLoginUri.h"
#include "records/UserLoginDetail.h"
