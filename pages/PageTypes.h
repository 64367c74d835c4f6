#pragma once
// Registers the page types that the application object navigates to by name (the sign-in
// page and the shell page) with the page registry. Called once by the program's entry.
//
// Every page takes an AppContext in its constructor, and reaches the settings and the
// services through it only; its factory here passes App::Context(), and a test passes a
// context of its own.
//
// Each page is a type of the QML module Pemberlux.Pages (QML_ELEMENT, QML_UNCREATABLE: the
// frame makes it), and its QML file imports the module and binds
// `required property <ThePage> page`, never `var` or a context property; qmllint checks every
// QML file (the qml/qmllint test).
//
// Names: properties keep the names of the page's description in C++ (`Title`,
// `SelectedMainMenuItem`); QML reads and binds them as they are (`page.Title`). QML cannot
// set a property whose name begins with a capital letter in an object declaration (it takes
// it for a type), so a property that QML must set that way gets a lower-case alias beside it:
//     Q_PROPERTY(QString selectedMainMenuItem READ SelectedMainMenuItem
//                WRITE SetSelectedMainMenuItem NOTIFY SelectedMainMenuItemChanged)
// and only such properties get one.
class PageTypes
{
public:
    static void Register();
};
