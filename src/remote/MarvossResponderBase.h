#pragma once

#include "common/IDispose.h"
#include "common/MarvossError.h"
#include "platform/IResponder.h"
#include "remote/RequestOwner.h"

#include <QString>

#include <functional>

// The reply checker every operation's responder builds on. In order: error elements (direct
// `error` children of the root) become a list of MarvossError; any 401 or 403 is reported to
// the shell as fatal, any 15 clears the server release and reports a server mismatch (none of
// these three calls a callback); any 50 raises the disk-space warning and then goes to
// onFault; other errors go to onFault. A transport failure goes to onFault with one error
// 500 and is then reported as fatal. A reply that is not an XML document goes to onFault with
// the unreadable-reply error (3), never to onSuccess with nothing: the device was reached.
//
// A request belongs to the user signed in when it was sent. When that user has signed out,
// or someone else has signed in, by the time its reply comes, the reply reaches neither
// onSuccess nor onFault: the release listener runs instead, so the caller drops what it
// marked for the request. The shell still hears what it would have heard, but for a session
// time-out, which would start a silent sign-in over the login screen.
class MarvossResponderBase : public IResponder, public IDispose
{
public:
    static const QString NETWORK_ERROR_MESSAGE;
    static const QString UNREADABLE_REPLY_MESSAGE;

    ~MarvossResponderBase() override = default;

    // The reply rules; a responder changes them only through the hooks below.
    void result(const ResultEvent &event) final;
    void fault(const FaultEvent &event) final;
    virtual void onSuccess(const XmlElement::Ptr &document);
    virtual void onFault(const MarvossErrors &errors);
    void dispose() override;

    // Runs instead of the callbacks when the reply rules keep a reply to themselves.
    void setReleaseListener(std::function<void()> release) { m_release = std::move(release); }

    // The error that an unreadable reply, or one without what a responder needs, yields: code
    // 3, with its own message.
    static MarvossError unreadableReply();
    static MarvossErrors unreadableReplyErrors() { return {unreadableReply()}; }

protected:
    static bool isSessionTimeout(const MarvossErrors &errors);
    static bool isForbidden(const MarvossErrors &errors);
    static bool isReleaseVersionToDate(const MarvossErrors &errors);
    static bool isDiskFullError(const MarvossErrors &errors);
    static MarvossErrors buildResponseErrors(const XmlElement::Ptr &document);

    // False for the sign-in replies, which carry the token and the session id.
    virtual bool logsReplyContent() const { return true; }
    // False where success passes nothing of the reply, so that an empty body is a success.
    virtual bool requiresDocument() const { return true; }
    // True where a session time-out, a forbidden answer or a release mismatch is the answer
    // asked for (the session's deletion): those go to onFault, and nothing to the shell.
    virtual bool sessionEndIsTheAnswer() const { return false; }
    // The errors onFault gets for a transport failure, and whether the shell then hears of
    // them as fatal.
    virtual MarvossErrors transportErrors(const FaultEvent &event) const;
    virtual bool reportsTransportFailure() const { return true; }
    // Runs the release listener, once.
    void release();

private:
    // onSuccess or onFault, or the release listener once the request's user has left.
    void deliverSuccess(const XmlElement::Ptr &document);
    void deliverFault(const MarvossErrors &errors);
    bool releaseWhenOwnerLeft();

    std::function<void()> m_release;
    RequestOwner m_owner = RequestOwner::signedIn(); // responders are made with their request
};
