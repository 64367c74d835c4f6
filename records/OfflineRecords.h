#pragma once
// The offline video and the records of the upload queue and the chunked upload calls.
#include "records/LocalVideo.h"
#include "records/UploadChunk.h"
#include "records/UploadFileMetadata.h"
#include "records/UploadRequest.h"
#include "records/UploadResponse.h"
#include "records/UploadVideo.h"
