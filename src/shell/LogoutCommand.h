#pragma once

#include "platform/SimpleCommand.h"

// Ends the signed-in session, in this order: asks the device to delete the session when one
// is held (sent at once, so it still carries the release and the session id; its answer is
// not awaited and changes nothing here), deletes every stored account of the user's name,
// clears the user and the server release, stops and releases the background music, empties
// the asset identity map, then clears the screens and brings up the login form without a
// silent sign-in.
//
// The start parameters, the session record and both configurations stay until the next
// sign-in replaces them.
class LogoutCommand : public SimpleCommand
{
public:
    // The login screen's class, as the navigator knows it by name.
    static inline const QString LOGIN_VIEW_CLASS = QStringLiteral("LoginView");

    void execute(const Notification &notification) override;
};
