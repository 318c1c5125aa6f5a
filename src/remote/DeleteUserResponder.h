#pragma once

#include "remote/MarvossResponder.h"

// Hands back the deleted user's name; the reply's content does not matter.
class DeleteUserResponder final : public MarvossResponder<IMarvoss::UserNameSuccess>
{
public:
    DeleteUserResponder(QString userName, IMarvoss::UserNameSuccess success, IMarvoss::Fault fault);
    void onSuccess(const XmlElement::Ptr &document) override;

protected:
    bool requiresDocument() const override { return false; }

private:
    QString m_userName;
};
