/*
 * Fills a row's programme list and announces each property change both as the PropertyChanged
 * signal and through PropertyNotification.
 */
#include "pages/SkyvaultRow.h"

#include "platform/ui/PropertyNotification.h"

SkyvaultRow::SkyvaultRow(QString rowHeader, QObject* parent) : QObject(parent), _rowHeader(std::move(rowHeader)) {}

void SkyvaultRow::SetItemsSource(const QList<SkyvProgramme>& programmes)
{
    // Clearing first makes a repeated call replace the programmes, not append to them.
    _programs.Clear();
    for (const SkyvProgramme& programme : programmes)
        _programs.Add(programme);
    SetHasItemsSource(true);
}

void SkyvaultRow::OnPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
    PropertyNotification::RaiseNotifySignals(this, staticMetaObject, propertyName);
}
