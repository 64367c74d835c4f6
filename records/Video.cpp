/*
 * Holds the out-of-line constructor and destructor of the video record.
 */
#include "records/Video.h"

Video::Video() = default;
Video::~Video() = default;
