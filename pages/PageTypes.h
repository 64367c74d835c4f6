#pragma once
// Registers the page types that the application object navigates to by name (the sign-in
// page and the shell page) with the page registry. Called once by the program's entry.
class PageTypes
{
public:
    static void Register();
};
