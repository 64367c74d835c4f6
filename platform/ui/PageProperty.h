#pragma once
// Declares a view-state property of a page (or of any class with OnPropertyChanged): getter,
// setter and NOTIFY signal. The setter stores the value and always notifies, also when the
// value does not change, as the pages' bindings expect. The backing field is declared by the
// class itself, named as its page describes it (`_busyCount`).
//
//     int _busyCount = 0;
//     PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
#define PEMBERLUX_PAGE_PROPERTY(Type, Name, field)                                                           \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                                     \
public:                                                                                                      \
    Type Name() const                                                                                        \
    {                                                                                                        \
        return field;                                                                                        \
    }                                                                                                        \
    void Set##Name(const Type& value)                                                                        \
    {                                                                                                        \
        field = value;                                                                                       \
        OnPropertyChanged(QStringLiteral(#Name));                                                            \
    }                                                                                                        \
    Q_SIGNAL void Name##Changed();                                                                           \
                                                                                                             \
private:
