#pragma once
// A programme listed under a catalogue subject: the same fields as under a topic.
#include "records/TVTopicProgramme.h"

struct TVSubjectProgramme : TVTopicProgramme
{
    Q_GADGET
    PX_GADGET_EQUALITY(TVSubjectProgramme)
};
