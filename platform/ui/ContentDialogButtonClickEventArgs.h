#pragma once
// Passed to a button-click handler of a content dialog. Setting Cancel keeps the dialog
// open, but only while the handler runs synchronously: the dialog decides as soon as the
// handlers return, so a coroutine handler must veto before its first co_await. (The args
// are shared, so a later write is harmless, just without effect.)
class ContentDialogButtonClickEventArgs
{
public:
    bool Cancel = false;
};
