#pragma once
// A video found by a curriculum search, with its curriculum codes.
#include "records/Video.h"

#include <QStringList>

class CurriculumVideo : public Video
{
    Q_OBJECT
    PX_SILENT(QStringList, CurriculumCodes)

public:
    CurriculumVideo() = default;
};
