#pragma once

#include "remote/MarvossResponder.h"

// The new folder: built from the reply root through the identity map, handed back with the
// parent and the name asked for. A root of no known kind is an unreadable reply.
class CreateDirectoryResponder final : public MarvossResponder<IMarvoss::FolderCreated>
{
public:
    CreateDirectoryResponder(IMarvoss::FolderPtr parent, QString name, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::FolderPtr m_parent;
    QString m_name;
};
