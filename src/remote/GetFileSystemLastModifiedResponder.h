#pragma once

#include "remote/MarvossResponder.h"

// A node's modification time: the reply root's `href` and its `mtime` as a 32-bit integer
// (0 when it is no number).
class GetFileSystemLastModifiedResponder final : public MarvossResponder<IMarvoss::Callback<const QString &, qint32>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
