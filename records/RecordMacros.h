#pragma once
// One line per record property: the Q_PROPERTY that the JSON mapper and QML read, and the
// C++ accessors. Every macro leaves the access at public.
//
// Plain records (Q_GADGET value types; `PX_GADGET_EQUALITY(Record)` gives them ==):
//   PX_FIELD(Type, Name [, initial])      public member `Type Name`, property "Name"
//   PX_FIELD_COMMAND(Name)                `std::shared_ptr<RelayCommand> Name`; QML reads it, JSON does not
//
// Notifying records (derived from NotifyingRecord):
//   PX_NOTIFYING(Type, Name [, initial])  Name(), SetName(v): stores, raises PropertyChanged("Name")
//                                         and NameChanged(), also for an unchanged value
//   PX_NOTIFYING_DECL(Type, Name [, initial])  as PX_NOTIFYING, with SetName defined by the record;
//                                         it stores into _pName and calls NotifyName()
//   PX_NOTIFYING_RUNTIME(Type, Name)      as PX_NOTIFYING, for a run-time value that takes no part in JSON
//   PX_SILENT(Type, Name [, initial])     Name(), SetName(v): stores silently. NameChanged is
//                                         declared for QML bindings but never raised.
//   PX_COMPUTED(Type, Name)               declares `Type Name() const`, defined by the record;
//                                         written to JSON, skipped on reading; NameChanged is
//                                         declared for QML bindings but never raised
//   PX_COMMAND(Name)                      Name(), SetName(std::shared_ptr<RelayCommand>): silent,
//                                         not in JSON; QML reads the RelayCommand*
//   PX_INHERITED(Type, Name)              a public member inherited from a plain base record,
//                                         published as a property of this record; stores silently
//
// A type with a comma in it needs an alias first (`using YearsById = QMap<QUuid, ...>;`).
// A type named like the property is spelled with its scope: PX_FIELD(::LoginToken, LoginToken).
#include "foundation/RelayCommand.h"
#include "foundation/NotifyingRecord.h"

#include <QString>
#include <memory>
#include <utility>

#define PX_GADGET_EQUALITY(Record)                                                                           \
public:                                                                                                      \
    friend bool operator==(const Record&, const Record&) = default;

// Accessors rather than MEMBER: a MEMBER write is skipped when the values compare equal,
// and a null and an empty text, or a UTC and a local date of the same instant, do.
#define PX_FIELD(Type, Name, ...)                                                                            \
    Q_PROPERTY(Type Name READ _pxRead##Name WRITE _pxWrite##Name)                                            \
public:                                                                                                      \
    Type Name{__VA_ARGS__};                                                                                  \
                                                                                                             \
private:                                                                                                     \
    const Type& _pxRead##Name() const                                                                        \
    {                                                                                                        \
        return Name;                                                                                         \
    }                                                                                                        \
    void _pxWrite##Name(const Type& value)                                                                   \
    {                                                                                                        \
        Name = value;                                                                                        \
    }                                                                                                        \
                                                                                                             \
public:

#define PX_FIELD_COMMAND(Name)                                                                               \
    Q_PROPERTY(RelayCommand* Name READ Name##Object STORED false)                                            \
public:                                                                                                      \
    std::shared_ptr<RelayCommand> Name;                                                                      \
    RelayCommand* Name##Object() const                                                                       \
    {                                                                                                        \
        return Name.get();                                                                                   \
    }

#define PX_PROPERTY_STORAGE_(Type, Name, ...)                                                                \
private:                                                                                                     \
    Type _p##Name{__VA_ARGS__};                                                                              \
                                                                                                             \
public:

#define PX_NOTIFYING(Type, Name, ...)                                                                        \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                                     \
public:                                                                                                      \
    const Type& Name() const                                                                                 \
    {                                                                                                        \
        return _p##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(Type value)                                                                               \
    {                                                                                                        \
        _p##Name = std::move(value);                                                                         \
        Notify##Name();                                                                                      \
    }                                                                                                        \
    Q_SIGNAL void Name##Changed();                                                                           \
                                                                                                             \
protected:                                                                                                   \
    void Notify##Name()                                                                                      \
    {                                                                                                        \
        if (IsBeingRead())                                                                                   \
            return;                                                                                          \
        OnPropertyChanged(QStringLiteral(#Name));                                                            \
        emit Name##Changed();                                                                                \
    }                                                                                                        \
    PX_PROPERTY_STORAGE_(Type, Name, __VA_ARGS__)

#define PX_NOTIFYING_DECL(Type, Name, ...)                                                                   \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                                     \
public:                                                                                                      \
    const Type& Name() const                                                                                 \
    {                                                                                                        \
        return _p##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(Type value);                                                                              \
    Q_SIGNAL void Name##Changed();                                                                           \
                                                                                                             \
protected:                                                                                                   \
    void Notify##Name()                                                                                      \
    {                                                                                                        \
        if (IsBeingRead())                                                                                   \
            return;                                                                                          \
        OnPropertyChanged(QStringLiteral(#Name));                                                            \
        emit Name##Changed();                                                                                \
    }                                                                                                        \
    PX_PROPERTY_STORAGE_(Type, Name, __VA_ARGS__)

#define PX_NOTIFYING_RUNTIME(Type, Name)                                                                     \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed STORED false)                        \
public:                                                                                                      \
    const Type& Name() const                                                                                 \
    {                                                                                                        \
        return _p##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(Type value)                                                                               \
    {                                                                                                        \
        _p##Name = std::move(value);                                                                         \
        if (IsBeingRead())                                                                                   \
            return;                                                                                          \
        OnPropertyChanged(QStringLiteral(#Name));                                                            \
        emit Name##Changed();                                                                                \
    }                                                                                                        \
    Q_SIGNAL void Name##Changed();                                                                           \
    PX_PROPERTY_STORAGE_(Type, Name)

#define PX_SILENT(Type, Name, ...)                                                                           \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                                     \
public:                                                                                                      \
    const Type& Name() const                                                                                 \
    {                                                                                                        \
        return _p##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(Type value)                                                                               \
    {                                                                                                        \
        _p##Name = std::move(value);                                                                         \
    }                                                                                                        \
    Q_SIGNAL void Name##Changed();                                                                           \
    PX_PROPERTY_STORAGE_(Type, Name, __VA_ARGS__)

#define PX_COMPUTED(Type, Name)                                                                              \
    Q_PROPERTY(Type Name READ Name NOTIFY Name##Changed)                                                     \
public:                                                                                                      \
    Type Name() const;                                                                                       \
    Q_SIGNAL void Name##Changed();

#define PX_COMMAND(Name)                                                                                     \
    Q_PROPERTY(RelayCommand* Name READ Name##Object NOTIFY Name##Changed STORED false)                       \
public:                                                                                                      \
    const std::shared_ptr<RelayCommand>& Name() const                                                        \
    {                                                                                                        \
        return _p##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(std::shared_ptr<RelayCommand> value)                                                      \
    {                                                                                                        \
        _p##Name = std::move(value);                                                                         \
    }                                                                                                        \
    RelayCommand* Name##Object() const                                                                       \
    {                                                                                                        \
        return _p##Name.get();                                                                               \
    }                                                                                                        \
    Q_SIGNAL void Name##Changed();                                                                           \
    PX_PROPERTY_STORAGE_(std::shared_ptr<RelayCommand>, Name)

#define PX_INHERITED(Type, Name)                                                                             \
    Q_PROPERTY(Type Name READ _pxRead##Name WRITE _pxWrite##Name NOTIFY Name##Changed)                       \
public:                                                                                                      \
    Q_SIGNAL void Name##Changed();                                                                           \
                                                                                                             \
private:                                                                                                     \
    const Type& _pxRead##Name() const                                                                        \
    {                                                                                                        \
        return Name;                                                                                         \
    }                                                                                                        \
    void _pxWrite##Name(const Type& value)                                                                   \
    {                                                                                                        \
        Name = value;                                                                                        \
    }                                                                                                        \
                                                                                                             \
public:
