#pragma once
// The cache directory: which of a school's on-premises cache devices hold a video, for a
// master token of that school.
//
// Seed (cachedirectory.json beside it): "CacheDevices", each a PlaybackDevice record
// plus "CustomerId" (the master customer, as decimal text so any 64-bit id fits),
// "TrackingCodes" and "MasterObjectIds" (the videos it holds). The master customer of a
// token is the "MasterCustomers" entry with the CRM number of the token's user.
class FakeService;

class FakeCacheDirectoryEndpoints
{
public:
    static void Install(FakeService& service);
};
