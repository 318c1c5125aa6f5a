#pragma once

#include <QString>

// The signed-in user a request was sent for: the device, the user name and the user's URI.
// A reply counts only while that same user is signed in on that device; one that arrives
// after a logout, or after someone else signed in, is dropped without touching what the
// signed-out or new session holds. Users are compared by who they are, not by record: a
// silent sign-in of the same user makes a new user record, and its earlier requests still
// count.
class RequestOwner
{
public:
    // The user signed in now; none when no one is.
    static RequestOwner signedIn();

    bool hasUser() const { return m_hasUser; }
    // True while the shell holds a user who is this request's user.
    bool isSignedIn() const;
    // True when the request had a user and that user is no longer the one signed in.
    bool hasLeft() const { return m_hasUser && !isSignedIn(); }

private:
    QString m_device;
    QString m_userName;
    QString m_userURI;
    bool m_hasUser = false;
};
