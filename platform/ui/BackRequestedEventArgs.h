/*
 * Carries a Handled flag that starts false and that receivers may set.
 */
#pragma once

class BackRequestedEventArgs
{
public:
    bool Handled = false;
};
