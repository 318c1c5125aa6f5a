#pragma once

#include "remote/MarvossResponder.h"

// The device's answer to a session deletion. A session time-out, a forbidden answer or a
// release mismatch means the session is over, which is what was asked: those go to the fault
// callback and never to the shell, whose silent sign-in would otherwise bring back a stored
// account after the user signed out. Other errors and transport failures follow the usual
// reply rules (a transport failure is still shown).
class LogoutResponder final : public MarvossResponder<IMarvoss::UserSuccess>
{
public:
    using MarvossResponder::MarvossResponder;

    void onSuccess(const XmlElement::Ptr &document) override;

protected:
    bool sessionEndIsTheAnswer() const override { return true; }
};
