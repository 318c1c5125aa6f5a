#pragma once

#include "remote/MarvossResponder.h"

// Hands back the album, the assets and the index of a reordering: after the reply (whatever
// it holds, an empty one included), or before the errors of a failure.
class OrderAlbumResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const IMarvoss::Assets &, qint32>,
                              IMarvoss::Callback<const MarvossErrors &, const IMarvoss::AlbumPtr &, const IMarvoss::Assets &, qint32>>
{
public:
    OrderAlbumResponder(IMarvoss::AlbumPtr album, IMarvoss::Assets assets, qint32 index, SuccessCallback success,
                        FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::AlbumPtr m_album;
    IMarvoss::Assets m_assets;
    qint32 m_index;
};
