/*
 * Passes a property name on to listeners through the PropertyChanged signal.
 */
#include "foundation/NotifyingRecord.h"

NotifyingRecord::NotifyingRecord() = default;
NotifyingRecord::~NotifyingRecord() = default;

void NotifyingRecord::OnPropertyChanged(const QString& name)
{
    emit PropertyChanged(name);
}
